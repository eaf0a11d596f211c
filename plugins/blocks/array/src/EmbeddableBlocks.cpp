/*
 * Carries the common part of the small array blocks: fetch the inputs, shape the output, leave the
 * arithmetic to apply() or reduce(), then flush with the input's time. A pass that returns early
 * flushes nothing. Constant blocks have no input and flush a value stored at construction.
 */
#include "ArrayBlocks/EmbeddableBlocks.h"

#include "Weft/Core/Weft.h"

#include <cmath>

namespace
{
// Set once when the library is loaded.
const double halfPi = 2.0 * std::atan(1.0);
} // namespace

// Arcsine that accepts arguments outside [-1, 1], where std::asin gives NaN: 1.0000001 returns
// halfPi and -3 returns -halfPi.
double clamped_asin(double x)
{
    // Written so that NaN takes the first branch.
    if (!(x > -1.0))
        return -halfPi;
    if (x >= 1.0)
        return halfPi;
    return std::asin(x);
}

namespace ArrayBlocks
{

BlockUnaryPass::BlockUnaryPass(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this)
{
}

void BlockUnaryPass::processData()
{
    if (!_in.forceUpdateNewData())
        return;
    const CvxMatrixXd& x = _in.data(true);
    CvxMatrixXd& y = _out.data();
    // The output takes the input's shape first, so apply() can treat both as flat arrays of
    // x.size() elements.
    y.resize(x.rows(), x.cols());
    apply(x.data(), y.data(), x.size());
    _out.flush(_in.getWhen());
}

BlockBinaryPass::BlockBinaryPass(const std::string& name)
    : Filter(name, true), _a("a", this), _b("b", this), _out("out", this)
{
}

// Only B is broadcast: it may match A, be a single value, or be one row or one column that fits A.
// The output has A's shape and time.
void BlockBinaryPass::processData()
{
    if (!_a.forceUpdateNewData())
        return;
    if (!_b.forceUpdateNewData())
        return;
    const CvxMatrixXd& a = _a.data(true);
    const CvxMatrixXd& b = _b.data(true);
    const Eigen::Index rows = a.rows();
    const Eigen::Index cols = a.cols();
    // The steps say how far to move in B's storage for one row down and one column right. With A
    // of 2 x 3 and B alike they are 3 and 1, so B(1, 2) is element 1 * 3 + 2 = 5.
    Eigen::Index rowStep = 0;
    Eigen::Index colStep = 0;
    if (b.rows() == rows && b.cols() == cols)
    {
        rowStep = cols;
        colStep = 1;
    }
    else if (b.rows() == 1 && b.cols() == 1)
    {
    }
    else if (b.rows() == 1 && b.cols() == cols)
        colStep = 1;
    else if (b.cols() == 1 && b.rows() == rows)
        rowStep = 1;
    else
    {
        Weft::Core::Weft::log().error()
            << "[" << getName() << "] wrong dimensions on A and B inputs";
        return;
    }
    CvxMatrixXd& y = _out.data();
    y.resize(rows, cols);
    apply(a.data(), b.data(), rowStep, colStep, y.data(), rows, cols);
    _out.flush(_a.getWhen());
}

BlockXWiseBinary::BlockXWiseBinary(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this)
{
}

void BlockXWiseBinary::processData()
{
    if (!_in.forceUpdateNewData())
        return;
    const CvxMatrixXd& x = _in.data(true);
    // An empty array is left out before reduce() sees it.
    if (x.size() == 0)
        return;
    _out.data() = reduce(x);
    _out.flush(_in.getWhen());
}

BlockConstantBase::BlockConstantBase(const std::string& name, double constant)
    : Filter(name, true), _data("data", this)
{
    // Written once; processData() only flushes it again.
    _data.data() = CvxMatrixXd::Constant(1, 1, constant);
}

void BlockConstantBase::processData()
{
    _data.flush();
}

} // namespace ArrayBlocks
