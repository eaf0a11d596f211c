// What the decomposition blocks share in a pass: taking the input and, for
// the rank-revealing blocks, solving Input.X = B from the optional B input.
#pragma once

#include "Weft/Blocks/Decompositions.h"

namespace Weft
{
namespace Blocks
{

enum class Shape
{
    Any,
    Tall, // no more columns than rows
    Square,
};

// Takes the input's value: null when there is none, or when it is empty or
// not of the shape; a value refused is consumed all the same.
const CvxMatrixXd* takeInput(MatrixInput& input, Shape shape);

// Takes a waiting B; one of the input's row count with elements is solved
// into x, any other is dropped, leaving x as it was.
template <class Decomposition>
void solveForB(MatrixInput& b, const Decomposition& decomposition, Eigen::Index rows,
               MatrixOutput& x)
{
    if (!b.updateData())
        return;
    const CvxMatrixXd& value = b.data(true);
    if (value.rows() != rows || value.size() == 0)
        return;
    x.data() = decomposition.solve(Eigen::MatrixXd(value));
}

} // namespace Blocks
} // namespace Weft
