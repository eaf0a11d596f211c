/*
 * Screens the input of a decomposition pass and publishes the rank figures that follow from it. A
 * block takes its matrix through takeInput, stops on null, and otherwise passes the rank it found
 * to write() before flush() sends the three outputs with one time.
 */
#include "DecompositionPass.h"

namespace Weft
{
namespace Blocks
{

const CvxMatrixXd* takeInput(MatrixInput& input, Shape shape)
{
    if (!input.updateData())
        return nullptr;
    const CvxMatrixXd& value = input.data(true);
    if (value.size() == 0 || (shape == Shape::Tall && value.rows() < value.cols()) ||
        (shape == Shape::Square && value.rows() != value.cols()))
        return nullptr;
    return &value;
}

RankOutputs::RankOutputs(Core::Filter* owner)
    : _rank("Rank", owner), _kernelDim("KernelDim", owner), _flags("isInj|Surj|Inv", owner)
{
    _rank.data().setZero(1, 1);
    _kernelDim.data().setZero(1, 1);
    _flags.data().setZero(3, 1);
}

// Fills matrices sized in the constructor. Rank 2 of a 3x2 input gives KernelDim 0 and flags 1, 0,
// 0: injective but not surjective.
void RankOutputs::write(Eigen::Index rank, Eigen::Index rows, Eigen::Index cols)
{
    _rank.data()(0, 0) = static_cast<double>(rank);
    _kernelDim.data()(0, 0) = static_cast<double>(cols - rank);
    _flags.data() << (rank == cols ? 1.0 : 0.0), (rank == rows ? 1.0 : 0.0),
        (rank == cols && cols == rows ? 1.0 : 0.0);
}

void RankOutputs::flush(double when)
{
    _rank.flush(when);
    _kernelDim.flush(when);
    _flags.flush(when);
}

} // namespace Blocks
} // namespace Weft
