#include "Weft/Blocks/SignalProcessing/FilterRemoveStill.h"

#include "Weft/Blocks/PropertyRange.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Weft
{
namespace Blocks
{

FilterRemoveStill::FilterRemoveStill(const std::string& name)
    : Filter(name, true), _signal("signal", this), _decimated("signalDecimated", this),
      _distanceX("distancex", &properties()), _distanceY("distancey", &properties()),
      _distanceZ("distancez", &properties())
{
    const double highest = std::numeric_limits<double>::max();
    for (const Core::RangeProperty<double>* distance : {&_distanceX, &_distanceY, &_distanceZ})
        setRange(*distance, -highest, highest, 0.0, 0.1);
}

void FilterRemoveStill::processData()
{
    if (!_signal.updateData())
        return;
    const double time = _signal.getWhen();
    const CvxMatrixXd& signal = _signal.data(true);
    if (signal.cols() != 3)
        return;
    if (signal.rows() == 0)
    {
        _decimated.data() = signal;
        _decimated.flush(time);
        return;
    }
    const double distances[3] = {_distanceX.get(), _distanceY.get(), _distanceZ.get()};
    std::vector<Eigen::Index> kept = {0};
    for (Eigen::Index row = 1; row < signal.rows(); ++row)
    {
        for (Eigen::Index axis = 0; axis < 3; ++axis)
        {
            if (std::abs(signal(row, axis) - signal(kept.back(), axis)) > distances[axis])
            {
                kept.push_back(row);
                break;
            }
        }
    }
    CvxMatrixXd& decimated = _decimated.data();
    decimated.resize(static_cast<Eigen::Index>(kept.size()), 3);
    for (std::size_t i = 0; i < kept.size(); ++i)
        decimated.row(static_cast<Eigen::Index>(i)) = signal.row(kept[i]);
    _decimated.flush(time);
}

} // namespace Blocks
} // namespace Weft
