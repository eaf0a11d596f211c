#include "Weft/Blocks/Tmbl2/FilterTMBL2.h"

#include "Weft/Blocks/PodBlocks/PodSerials.h"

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

unsigned u16(const std::string& payload, std::size_t at)
{
    return static_cast<unsigned char>(payload[at]) << 8 |
           static_cast<unsigned char>(payload[at + 1]);
}

} // namespace

FilterTMBL2::FilterTMBL2(const std::string& name) : PodGroupBlock(name)
{
    refreshPropertyAccess();
}

FilterTMBL2::~FilterTMBL2()
{
    shutDown();
}

unsigned FilterTMBL2::maxPods(int frequency) const
{
    return frequency <= kLargeNetworkMaxFrequency ? kLargeNetwork : kFastNetwork;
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

void FilterTMBL2::decodeFrame(const std::string& payload)
{
    PodPinGroup2* found = frameGroup(payload, kPayloadBytes);
    if (!found)
        return;
    PodPinGroup2& group = *found;
    const auto byte = [&payload](std::size_t at)
    { return static_cast<unsigned char>(payload[at]); };

    CvxMatrixXd& acc = group.accelerometer.data();
    acc(0, 1) = u16(payload, 3);
    acc(0, 2) = -static_cast<double>((byte(5) & 0x0F) * 256 + byte(6));
    acc(0, 0) = -static_cast<double>(u16(payload, 7));
    CvxMatrixXd& mag = group.magnetometer.data();
    mag(0, 0) = u16(payload, 9);
    mag(0, 1) = -static_cast<double>(u16(payload, 11));
    mag(0, 2) = -static_cast<double>(u16(payload, 13));

    const double frequency = _streamFrequency;
    CvxMatrixXd& frame = group.frame.data();
    frame(0, 0) = static_cast<double>(group.frameCounter.frameNumber());
    frame(0, 1) = group.frameCounter.lossRatio();
    frame(0, 2) = frequency;
    group.button.data()(0, 0) = byte(15) & 0x01;
    group.batteryWindow.add(((byte(15) >> 1 & 0x07) + 1) * 12.5);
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
