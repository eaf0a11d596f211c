/*
 * Combines each column of A with a column vector B, or each row of A with a row vector B. One pass
 * serves the three blocks, with the operation fixed at construction. A vector of the wrong shape
 * produces no output and no message.
 */
#include "ArrayBlocks/FilterVectorWise.h"

namespace ArrayBlocks
{

FilterVectorWise::FilterVectorWise(const std::string& name, Op op)
    : Filter(name, true), _op(op), _a("A", this), _b("B", this), _out("out", this)
{
}

void FilterVectorWise::processData()
{
    if (!_a.updateData() || !_b.updateData())
        return;
    const CvxMatrixXd& a = _a.data(true);
    const CvxMatrixXd& b = _b.data(true);
    // Multiplication needs one factor per row of A; the other two need one term per column. For A
    // of 2 x 3 that is 2 x 1 or 1 x 3.
    const bool column = _op == Op::ColWiseMult;
    const bool fits =
        column ? (b.rows() == a.rows() && b.cols() == 1) : (b.cols() == a.cols() && b.rows() == 1);
    if (!fits)
        return;
    CvxMatrixXd& out = _out.data();
    // Assigning through array() does not resize, so the shape has to be set first.
    out.resize(a.rows(), a.cols());
    switch (_op)
    {
    case Op::ColWiseMult:
        // B of (10, 100) scales row 0 of A by 10 and row 1 by 100.
        out.array() = a.array().colwise() * b.col(0).array();
        break;
    case Op::RowWiseSub:
        out.array() = a.array().rowwise() - b.row(0).array();
        break;
    case Op::RowWiseAdd:
        out.array() = a.array().rowwise() + b.row(0).array();
        break;
    }
    _out.flush();
}

FilterColWiseMult::FilterColWiseMult(const std::string& name)
    : FilterVectorWise(name, Op::ColWiseMult)
{
}

FilterRowWiseSub::FilterRowWiseSub(const std::string& name) : FilterVectorWise(name, Op::RowWiseSub)
{
}

FilterRowWiseAdd::FilterRowWiseAdd(const std::string& name) : FilterVectorWise(name, Op::RowWiseAdd)
{
}

} // namespace ArrayBlocks
