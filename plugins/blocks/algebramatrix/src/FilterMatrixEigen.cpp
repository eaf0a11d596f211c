#include "DecompositionPass.h"

#include <Eigen/Eigenvalues>

namespace Weft
{
namespace Blocks
{

EigenBlock::EigenBlock(const std::string& name, const Names& names)
    : Filter(name, true), _input(names.input, this), _values(names.values, this),
      _vectors(names.vectors, this)
{
}

void EigenBlock::processData()
{
    // The decompositions read outside a matrix that is not square.
    const CvxMatrixXd* input = takeInput(_input, Shape::Square);
    if (!input)
        return;
    const CvxMatrixXd& a = *input;
    const double when = _input.getWhen();

    const Eigen::EigenSolver<Eigen::MatrixXd> solver(a, true);
    // Infinite elements or no convergence leave the results unset.
    if (solver.info() != Eigen::Success)
        return;
    _values.data() = solver.pseudoEigenvalueMatrix();
    _vectors.data() = solver.pseudoEigenvectors();
    _values.flush(when);
    _vectors.flush(when);
}

FilterMatrixEigen::FilterMatrixEigen(const std::string& name)
    : EigenBlock(name, {"matrix", "pseudoEigenValueMatrix", "pseudoEigenVectors"})
{
}

FilterMatrixEigenSolver::FilterMatrixEigenSolver(const std::string& name)
    : EigenBlock(name, {"Input", "PseudoEigenValueMatrix", "PseudoEigenVectors"})
{
}

} // namespace Blocks
} // namespace Weft
