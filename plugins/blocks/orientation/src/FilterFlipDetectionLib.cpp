#include "Orientation/FilterFlipDetectionLib.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{

// Truncated towards zero to 32 bits, of which the low 16 are kept; false
// for NaN or a value outside the 32-bit range, which has no such conversion.
bool toDetectorCount(double v, std::int16_t& count)
{
    const double truncated = std::trunc(v);
    if (!(truncated >= std::numeric_limits<std::int32_t>::min() &&
          truncated <= std::numeric_limits<std::int32_t>::max()))
        return false;
    count = static_cast<std::int16_t>(static_cast<std::int32_t>(truncated));
    return true;
}

} // namespace

FilterFlipDetectionLib::FilterFlipDetectionLib(const std::string& name)
    : Filter(name, true), _acc("3a", this), _init("Init", this), _side("Side", this),
      _initCommand("Init", &properties())
{
    _init.setIsBlocking(false);
    _side.data() = CvxMatrixXd::Zero(1, 1);
    _initCommand.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &FilterFlipDetectionLib::onInit));
}

FilterFlipDetectionLib::~FilterFlipDetectionLib() = default;

void FilterFlipDetectionLib::onInit()
{
    _initPending = true;
}

void FilterFlipDetectionLib::processData()
{
    if (_init.updateData())
    {
        const CvxMatrixXd& init = _init.data(true);
        // A zero cancels a request still pending; NaN counts as nonzero.
        if (init.size() >= 1)
            _initPending = !(init(0) == 0.0);
    }
    if (_initPending.exchange(false))
        flipDetectionReset(_detector);
    if (!_acc.updateData())
        return;
    const double when = _acc.getWhen();
    const CvxMatrixXd& a = _acc.data(true);
    if (a.rows() != 1 || a.cols() != 3)
        return;
    std::int16_t triad[3];
    for (int i = 0; i < 3; ++i)
        if (!toDetectorCount(a(i), triad[i]))
            return;
    _side.data()(0, 0) = flipDetectionUpdate(_detector, triad) ? 1.0 : 0.0;
    _side.flush(when);
}
