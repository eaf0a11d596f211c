#include "Weft/Blocks/Calibration/FilterCalibration.h"

namespace Weft
{
namespace Blocks
{

FilterCalibration::FilterCalibration(const std::string& name)
    : Filter(name, true), _input("in", this), _gain("Gain", this), _offset("Offset", this),
      _output("out", this)
{
    _gain.setIsBlocking(false);
    _offset.setIsBlocking(false);
    _output.data().setZero(1, 3);
}

void FilterCalibration::processData()
{
    if (!_input.updateData())
        return;
    const CvxMatrixXd& sample = _input.data(true);
    if (sample.rows() != 1 || sample.cols() != 3)
        return;
    readOffset();
    readGain();
    _output.data() = (Eigen::Map<const Eigen::RowVector3d>(sample.data()) - _offsetRow) * _gainT;
    _output.flush(_input.getWhen());
}

// The pins are read, not consumed: the value stays at hand, and only a new
// one replaces it.
void FilterCalibration::readOffset()
{
    bool isNew = false;
    if (!_offset.forceUpdateData(isNew))
    {
        _offsetRow.setZero();
        return;
    }
    const CvxMatrixXd& offset = _offset.data(false);
    // The Merayo blocks publish a column: taken as well as a row.
    if (isNew && offset.size() == 3 && (offset.rows() == 1 || offset.cols() == 1))
        _offsetRow = Eigen::Map<const Eigen::RowVector3d>(offset.data());
}

void FilterCalibration::readGain()
{
    bool isNew = false;
    if (!_gain.forceUpdateData(isNew))
    {
        _gainT.setIdentity();
        return;
    }
    const CvxMatrixXd& gain = _gain.data(false);
    if (isNew && gain.rows() == 3 && gain.cols() == 3)
        _gainT = gain.transpose();
}

} // namespace Blocks
} // namespace Weft
