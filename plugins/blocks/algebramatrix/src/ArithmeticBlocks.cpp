/*
 * Computes inverses, products, determinants, traces, diagonals and similar results in double
 * precision. Each constructor names the pins for its base, and compute() tests the shapes before
 * it writes, so a false return leaves the output matrix as it was. Blocks that write out(0, 0)
 * size their output to 1x1 in the constructor and rely on that size in every pass. The others
 * assign the whole matrix, which takes its size from the result.
 */
#include "Weft/Blocks/MatrixArithmetic.h"

#include <Eigen/LU>

namespace Weft
{
namespace Blocks
{

namespace
{

// Refuses a 0x0 matrix as well, so callers can go straight on to a decomposition or a trace.
bool isSquare(const CvxMatrixXd& a)
{
    return a.size() > 0 && a.rows() == a.cols();
}

} // namespace

// True means only that the shape was right. tryInvertMatrix differs in that it also refuses a
// determinant of exactly 0.
bool InverseBlock::compute(const CvxMatrixXd& a, CvxMatrixXd& out)
{
    if (!isSquare(a))
        return false;
    // No singularity test: a singular input gives what the decomposition gives.
    out = a.partialPivLu().inverse();
    return true;
}

FilterMatrixInv::FilterMatrixInv(const std::string& name) : InverseBlock(name, "Input", "Inverse")
{
}

FilterMatrixInverse::FilterMatrixInverse(const std::string& name)
    : InverseBlock(name, "matrix", "inverse")
{
}

bool ProductBlock::compute(const CvxMatrixXd& a, const CvxMatrixXd& b, CvxMatrixXd& out)
{
    if (a.cols() != b.rows())
        return false;
    // noalias() writes the product straight into out without a temporary, which is correct only
    // while out shares no storage with a or b. A 2x3 times a 3x4 gives a 2x4.
    out.noalias() = a * b;
    return true;
}

FilterMatrixProduct::FilterMatrixProduct(const std::string& name)
    : ProductBlock(name, "A", "B", "AB")
{
}

FilterMatrixMult::FilterMatrixMult(const std::string& name)
    : ProductBlock(name, "matrixA", "matrixB", "matrixAB")
{
}

ScalarProductBlock::ScalarProductBlock(const std::string& name, const char* inputA,
                                       const char* inputB, const char* output)
    : BinaryMatrixBlock(name, inputA, inputB, output)
{
    // compute() writes element (0, 0) without resizing, so the 1x1 size has to exist before the
    // first pass.
    this->output().data().setZero(1, 1);
}

bool ScalarProductBlock::compute(const CvxMatrixXd& a, const CvxMatrixXd& b, CvxMatrixXd& out)
{
    if (a.rows() != b.rows() || a.cols() != b.cols())
        return false;
    // Multiplies matching elements and adds them up: [1 2; 3 4] with [5 6; 7 8] gives 5 + 12 + 21
    // + 32 = 70. The shapes must agree exactly, so a row is refused against a column of the same
    // length.
    out(0, 0) = a.cwiseProduct(b).sum();
    return true;
}

FilterScalarProduct::FilterScalarProduct(const std::string& name)
    : ScalarProductBlock(name, "InputMatrix1", "InputMatrix2", "ScalarProduct")
{
}

FilterMatrixDotProduct::FilterMatrixDotProduct(const std::string& name)
    : ScalarProductBlock(name, "vectorA", "vectorB", "dot")
{
}

FilterMatrixPseudoInv::FilterMatrixPseudoInv(const std::string& name)
    : UnaryMatrixAlgebraBlock(name, "Input", "PseudoInverse")
{
}

bool FilterMatrixPseudoInv::compute(const CvxMatrixXd& a, CvxMatrixXd& out)
{
    // A single element sends nothing here, whereas FilterMatrixPseudoInverse answers it with the
    // reciprocal or 0.
    if (a.size() <= 1)
        return false;
    std::optional<Eigen::MatrixXd> p = MatrixOps::pseudoInverse(a);
    if (!p)
        return false;
    out = *p;
    return true;
}

FilterMatrixDet::FilterMatrixDet(const std::string& name)
    : UnaryMatrixAlgebraBlock(name, "Input", "Determinant")
{
    output().data().setZero(1, 1);
}

bool FilterMatrixDet::compute(const CvxMatrixXd& a, CvxMatrixXd& out)
{
    if (!isSquare(a))
        return false;
    out(0, 0) = a.partialPivLu().determinant();
    return true;
}

FilterMatrixDeterminant::FilterMatrixDeterminant(const std::string& name)
    : UnaryMatrixAlgebraBlock(name, "matrix", "determinant")
{
    output().data().setZero(1, 1);
}

bool FilterMatrixDeterminant::compute(const CvxMatrixXd& a, CvxMatrixXd& out)
{
    if (a.rows() != a.cols())
        return false;
    // The determinant of a 0x0 matrix is 1, the empty product, and is set without running the
    // decomposition. A 0x3 input has already been refused by the shape test.
    out(0, 0) = a.size() == 0 ? 1.0 : a.partialPivLu().determinant();
    return true;
}

FilterMatrixTrace::FilterMatrixTrace(const std::string& name)
    : UnaryMatrixAlgebraBlock(name, "matrix", "trace")
{
    output().data().setZero(1, 1);
}

bool FilterMatrixTrace::compute(const CvxMatrixXd& a, CvxMatrixXd& out)
{
    if (!isSquare(a))
        return false;
    out(0, 0) = a.trace();
    return true;
}

FilterMatrixTranspose::FilterMatrixTranspose(const std::string& name)
    : UnaryMatrixAlgebraBlock(name, "matrix", "transpose")
{
}

bool FilterMatrixTranspose::compute(const CvxMatrixXd& a, CvxMatrixXd& out)
{
    out = a.transpose();
    return true;
}

FilterMatrixDiag::FilterMatrixDiag(const std::string& name)
    : UnaryMatrixAlgebraBlock(name, "Input", "Diagonal")
{
}

bool FilterMatrixDiag::compute(const CvxMatrixXd& a, CvxMatrixXd& out)
{
    // The vector test comes first, so a 1x1 input is treated as a vector and gives a 1x1 diagonal
    // matrix. A 1x3 becomes a 3x3, a 3x3 becomes a column of 3, and a 2x3 is refused.
    if (a.rows() == 1 || a.cols() == 1)
        MatrixOps::diagonalMatrix(a, out);
    else if (a.rows() == a.cols())
        MatrixOps::diagonalOf(a, out);
    else
        return false;
    return true;
}

FilterMatrixDiagonal::FilterMatrixDiagonal(const std::string& name)
    : DiagonalOfBlock(name, "Input", "Output")
{
}

bool DiagonalOfBlock::compute(const CvxMatrixXd& a, CvxMatrixXd& out)
{
    if (a.size() == 0)
        return false;
    MatrixOps::diagonalOf(a, out);
    return true;
}

FilterMatrixTriu::FilterMatrixTriu(const std::string& name)
    : UnaryMatrixAlgebraBlock(name, "Input", "TriangularMatrix")
{
}

bool FilterMatrixTriu::compute(const CvxMatrixXd& a, CvxMatrixXd& out)
{
    if (a.size() == 0)
        return false;
    // Assigning the view to a dense matrix fills the part below the diagonal with zeros: [1 2; 3
    // 4] becomes [1 2; 0 4]. Rectangular inputs keep their shape.
    out = a.triangularView<Eigen::Upper>();
    return true;
}

FilterMatrixCross::FilterMatrixCross(const std::string& name)
    : BinaryMatrixBlock(name, "A", "B", "AB")
{
    output().data().setZero(3, 1);
}

bool FilterMatrixCross::compute(const CvxMatrixXd& a, const CvxMatrixXd& b, CvxMatrixXd& out)
{
    if (a.size() != 3 || b.size() != 3)
        return false;
    out = MatrixOps::cross(a, b);
    return true;
}

} // namespace Blocks
} // namespace Weft
