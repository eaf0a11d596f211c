#include "Weft/Blocks/Tmbl2/FilterTMBL2.h"

#include "Tidelink/Tumblet2Sample.h"

#include "Weft/Blocks/PodBlocks/PodSerials.h"
#include "Weft/Blocks/PodBlocks/SerialIndexed.h"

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
constexpr int kBatteryWindowsPerSecond = 5;

} // namespace

FilterTMBL2::FilterTMBL2(const std::string& name) : FilterTMBLBase(name)
{
    refreshPropertyAccess();
}

FilterTMBL2::~FilterTMBL2()
{
    shutDown();
}

bool FilterTMBL2::readPodVersion(unsigned serial, int& a, int& b, int& c)
{
    if (!getController())
        return false;
    try
    {
        Tidelink::Tumblet2 probe(getController(), serial);
        probe.readVersionFields(a, b, c);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool FilterTMBL2::isCompatiblePod(unsigned serial)
{
    return getController() && Tidelink::Tumblet2(getController(), serial).checkSerialNumber(serial);
}

unsigned FilterTMBL2::maxPods(int frequency) const
{
    return frequency <= kLargeNetworkMaxFrequency ? kLargeNetwork : kFastNetwork;
}

Tidelink::Tumblet2& FilterTMBL2::pod(unsigned serial)
{
    const auto found = _podIndex.find(serial);
    if (found == _podIndex.end())
        throw Poco::IOException("Error while accessing the tmbl");
    return *_pods[static_cast<std::size_t>(found->second)];
}

Tidelink::TumbletRF* FilterTMBL2::getPod(unsigned serial)
{
    return &pod(serial);
}

const Tidelink::TumbletRF* FilterTMBL2::getPod(unsigned serial) const
{
    return const_cast<FilterTMBL2*>(this)->getPod(serial);
}

void FilterTMBL2::createPods(const std::vector<unsigned>& serials)
{
    Tidelink::Controller* controller = getController();
    if (!controller)
        return;
    PodBlocks::followSerials(_pods, _podIndex, serials,
                             [controller](unsigned serial)
                             { return std::make_unique<Tidelink::Tumblet2>(controller, serial); });
    refreshPropertyAccess();
}

void FilterTMBL2::createPins(const std::vector<unsigned>& serials)
{
    if (maxPods(_frequency) < serials.size())
        throw Poco::RangeException("Too many tmbls in the Network");
    const bool made = PodBlocks::followSerials(
        _pinGroups, _slotIndex, serials,
        [this](unsigned serial)
        { return std::make_unique<PodPinGroup2>(this, "#0x" + PodBlocks::podSerialText(serial)); });
    if (made)
        _podsChecked = false;
    refreshPropertyAccess();
}

void FilterTMBL2::configurePods()
{
    if (maxPods(_frequency) < _slotIndex.size())
        throw Poco::RangeException("Too many tmbls in the Network");
    if (_podsChecked)
        return;
    std::string unreachable;
    std::string inappropriate;
    bool oldFirmware = false;
    for (const auto& entry : _slotIndex)
    {
        Tidelink::Tumblet2& listed = pod(entry.first);
        if (!listed.readVersionRegister(true))
        {
            unreachable += PodBlocks::podSerialEntry(entry.first);
            continue;
        }
        int major = 0;
        int minor = 0;
        int type = 0;
        listed.getFirmwareVersion(major, minor);
        listed.getHardwareType(type);
        if (type != kPodHardwareType)
            inappropriate += PodBlocks::podSerialEntry(entry.first);
        if (major < kNetworkFirmwareMajor)
            oldFirmware = true;
    }
    if (!unreachable.empty())
        throw Poco::IOException("Could not reach tumblets" + unreachable);
    if (!inappropriate.empty())
        throw Poco::NoPermissionException("Tumblet(s) are inappropriate device(s)" + inappropriate);
    if (_slotIndex.size() > 1 && oldFirmware)
        throw Poco::NotImplementedException("Network capacity is limited with current tumblet "
                                            "firmware, upgrade to latest firmware");
    _podsChecked = true;
}

void FilterTMBL2::resetBatteryFilters()
{
    // Runs at every start, once the controller streams: its rate stays until the next start.
    _streamFrequency = getController() ? getController()->getFrequency() : 0.0;
    for (const auto& group : _pinGroups)
    {
        group->frameCounter.reset();
        group->batteryWindow.reset(_frequency / kBatteryWindowsPerSecond);
    }
}

void FilterTMBL2::decodeFrame(const std::string& payload)
{
    if (payload.size() < kPayloadBytes)
        return;
    const Tidelink::Tumblet2Sample sample = Tidelink::Tumblet2Sample::decode(payload);
    if (static_cast<std::size_t>(sample.kind) >= _pinGroups.size())
        return;
    PodPinGroup2& group = *_pinGroups[static_cast<std::size_t>(sample.kind)];
    if (!group.frameCounter.update(sample.counter))
        return;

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
    group.batteryWindow.add((sample.batteryCode + 1) * 12.5);
    group.battery.data()(0, 0) = group.batteryWindow.mean();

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
