#include "Weft/Blocks/SignalProcessing/FilterThresholdLeveler.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{

FilterThresholdLeveler::FilterThresholdLeveler(const std::string& name)
    : Filter(name, true), _in("In", this), _level("Level", this),
      _intersection("OnIntersectionUse", &properties()), _thresholds("Thresholds", &properties()),
      _levels("Levels", &properties())
{
    _intersection.addChoice("LowerInterval");
    _intersection.addChoice("UpperInterval");
    _intersection.addChoice("None");
    _intersection.set(LowerInterval);
    _thresholds.set((CvxMatrixXd(1, 2) << 0.0, 1.0).finished());
    _levels.set(CvxMatrixXd::Constant(1, 1, 1.0));
    _thresholds.setValidator(
        Core::ValueProperty<CvxMatrixXd>::Validator(&FilterThresholdLeveler::checkThresholds));
    _levels.setValidator(
        Core::ValueProperty<CvxMatrixXd>::Validator(&FilterThresholdLeveler::checkLevels));
}

void FilterThresholdLeveler::checkThresholds(const CvxMatrixXd& t)
{
    if (t.size() < 1)
        throw Poco::DataFormatException("'Thresholds' matrix can't be empty");
    if (t.cols() != 2)
        throw Poco::DataFormatException("'Thresholds' matrix must have 2 columns: [min; max]");
    for (Eigen::Index i = 0; i < t.rows(); ++i)
    {
        if (t(i, 1) <= t(i, 0))
            throw Poco::DataFormatException("'Thresholds' matrix first column value (min) must be "
                                            "strictly inferior to second column value (max)");
        for (Eigen::Index j = 0; j < t.rows(); ++j)
        {
            if (j == i)
                continue;
            if (t(j, 0) <= t(i, 0) && t(i, 0) < t(j, 1))
                throw Poco::DataFormatException(
                    "'Thresholds' matrix can't have a min value belonging to another interval");
            if (t(j, 0) < t(i, 1) && t(i, 1) <= t(j, 1))
                throw Poco::DataFormatException(
                    "'Thresholds' matrix can't have a max value belonging to another interval");
        }
    }
}

void FilterThresholdLeveler::checkLevels(const CvxMatrixXd& levels)
{
    if (levels.size() < 1)
        throw Poco::DataFormatException("'Levels' matrix can't be empty");
    if (levels.cols() != 1)
        throw Poco::DataFormatException("'Levels' matrix must have 1 column");
}

void FilterThresholdLeveler::processData()
{
    if (!_in.updateData())
        return;
    const unsigned int intersection = _intersection.get();
    const CvxMatrixXd thresholds = _thresholds.get();
    const CvxMatrixXd levels = _levels.get();
    const double time = _in.getWhen();
    const CvxMatrixXd& in = _in.data(true);
    if (in.size() == 0)
        return;
    const double x = in.data()[0];
    Eigen::Index chosen = -1;
    for (Eigen::Index row = 0; row < thresholds.rows(); ++row)
    {
        if (!(thresholds(row, 0) <= x && x <= thresholds(row, 1)))
            continue;
        if (chosen < 0)
        {
            chosen = row;
            continue;
        }
        // A second match: x is where one interval ends and the other starts.
        if (intersection == NoInterval)
            return;
        if ((intersection == LowerInterval && x == thresholds(row, 1)) ||
            (intersection == UpperInterval && x == thresholds(row, 0)))
            chosen = row;
        break;
    }
    if (chosen < 0 || chosen >= levels.rows())
        return;
    _level.data() = CvxMatrixXd::Constant(1, 1, levels(chosen, 0));
    _level.flush(time);
}

} // namespace Blocks
} // namespace Weft
