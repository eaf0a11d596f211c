/*
 * Runs a visitor over a matrix and publishes the value it finds together with its row and column.
 * An empty matrix publishes nothing.
 */
#include "ArrayBlocks/FilterCoefVisitorOpBase.h"

namespace ArrayBlocks
{

CoefVisitorPass::CoefVisitorPass(const std::string& name)
    : Filter(name, true), _array("array", this), _value("value", this), _index("index", this)
{
    // Both shapes are fixed here because processData() writes the entries without resizing.
    _value.data().setZero(1, 1);
    _index.data().setZero(1, 2);
}

void CoefVisitorPass::processData()
{
    if (!_array.updateData())
        return;
    const CvxMatrixXd& x = _array.data(true);
    if (x.size() == 0)
        return;
    double value = 0.0;
    Eigen::Index row = 0;
    Eigen::Index col = 0;
    visit(x, value, row, col);
    _value.data()(0, 0) = value;
    _index.data()(0, 0) = double(row);
    _index.data()(0, 1) = double(col);
    // One time for both outputs keeps a value and its position matched.
    const double time = _array.getWhen();
    _value.flush(time);
    _index.flush(time);
}

} // namespace ArrayBlocks
