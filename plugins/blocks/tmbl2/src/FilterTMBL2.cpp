/*
 * Turns the radio payloads of generation-2 pods into pin values and limits how many pods a network
 * may have. A payload is matched to its pod's pin group, decoded into that group's outputs and
 * flushed with a time derived from the frame number; calibration waiting for the group goes out
 * right after. The pod limits are checked in configurePods, which remembers a successful firmware
 * check.
 */
#include "Weft/Blocks/Tmbl2/FilterTMBL2.h"

#include "Tidelink/Tumblet2Sample.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{
namespace Tmbl2
{
namespace
{

constexpr unsigned kLargeNetwork = 16;
constexpr unsigned kFastNetwork = 8;
constexpr int kLargeNetworkMaxFrequency = 100;
constexpr int kPodHardwareType = 1;
constexpr int kNetworkFirmwareMajor = 2;
constexpr std::size_t kPayloadBytes = 16;

} // namespace

// Virtual calls reach this class's overrides, such as maxPods, only once its own constructor body
// runs.
FilterTMBL2::FilterTMBL2(const std::string& name) : PodGroupBlock(name)
{
    refreshPropertyAccess();
}

FilterTMBL2::~FilterTMBL2()
{
    // Done here because this class's overrides are gone by the time a base destructor runs.
    shutDown();
}

unsigned FilterTMBL2::maxPods(int frequency) const
{
    // The limit belongs to the large network: 100 Hz still allows 16 pods, 101 Hz allows 8.
    return frequency <= kLargeNetworkMaxFrequency ? kLargeNetwork : kFastNetwork;
}

void FilterTMBL2::configurePods()
{
    // Stands before the early return, so the pod count is tested against the current frequency on
    // every call.
    if (maxPods(_frequency) < _slotIndex.size())
        throw Poco::RangeException("Too many tmbls in the Network");
    if (_podsChecked)
        return;
    const bool outdated = listedPodsOutdated(kPodHardwareType, kNetworkFirmwareMajor);
    // Outdated firmware is tolerated for a single pod; only a network of several is refused.
    if (outdated && _slotIndex.size() > 1)
        throw Poco::NotImplementedException("Network capacity is limited with current tumblet "
                                            "firmware, upgrade to latest firmware");
    // Reached only without an exception, so a refused network is checked again on the next call.
    _podsChecked = true;
}

void FilterTMBL2::decodeFrame(const std::string& payload)
{
    // Without a group for this payload the frame is dropped and no pin changes.
    PodPinGroup2* found = frameGroup(payload, kPayloadBytes);
    if (!found)
        return;
    PodPinGroup2& group = *found;
    const Tidelink::Tumblet2Sample sample = Tidelink::Tumblet2Sample::decode(payload);

    CvxMatrixXd& acc = group.accelerometer.data();
    CvxMatrixXd& mag = group.magnetometer.data();
    for (Eigen::Index axis = 0; axis < 3; ++axis)
    {
        acc(0, axis) = sample.accelerometer[static_cast<std::size_t>(axis)];
        mag(0, axis) = sample.magnetometer[static_cast<std::size_t>(axis)];
    }

    const double frequency = _streamFrequency;
    CvxMatrixXd& frame = group.frame.data();
    frame(0, 0) = static_cast<double>(group.frameCounter.frameNumber());
    frame(0, 1) = group.frameCounter.lossRatio();
    frame(0, 2) = frequency;
    group.button.data()(0, 0) = sample.button;
    // Code 0 gives 12.5 and code 7 gives 100. The pin shows the mean over the window, not the
    // single reading.
    group.batteryWindow.add((sample.batteryCode + 1) * 12.5);
    group.battery.data()(0, 0) = group.batteryWindow.mean();

    // Time is counted in frames, not read from a clock: frame 250 at 100 Hz is 2.5 s. All five
    // outputs get the same time, so they can be matched later.
    const double time = static_cast<double>(group.frameCounter.frameNumber()) / frequency;
    group.accelerometer.flush(time);
    group.magnetometer.flush(time);
    group.frame.flush(time);
    group.button.flush(time);
    group.battery.flush(time);
    updateCalibrationPins(group);
}

} // namespace Tmbl2
} // namespace Blocks
} // namespace Weft
