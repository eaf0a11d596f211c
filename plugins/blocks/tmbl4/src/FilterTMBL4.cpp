/*
 * Checks a network of pods before it streams, sends the sensor options to a pod and turns each
 * received payload into pin values. The options are locked during a stream, so the values sent at
 * its start stay true for every frame decoded in it. Decoding first finds the pod's pin group,
 * then fills the matrices of its sample pins, flushes them with one common time and finally lets
 * waiting calibration through.
 */
#include "Weft/Blocks/Tmbl4/FilterTMBL4.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{
namespace Tmbl4
{
namespace
{

constexpr unsigned kLargeNetwork = 16;
constexpr unsigned kFastNetwork = 8;
constexpr int kLargeNetworkMaxFrequency = 100;
constexpr int kPodHardwareType = 3;
// Pods of firmware 0.x cannot share a network with others.
constexpr int kNetworkFirmwareMajor = 1;
constexpr std::size_t kPayloadBytes = 22;
// Range codes of "2g", "4g" and "8g": the pod has no code 2.
constexpr int kAccRangeCodes[] = {0, 1, 3};

// High byte first. The bytes pass through unsigned char so that a low byte of 0x80 or more does
// not spread its sign over the high one; FF F0 gives -16.
int s16(const std::string& payload, std::size_t at)
{
    return static_cast<std::int16_t>(static_cast<unsigned char>(payload[at]) << 8 |
                                     static_cast<unsigned char>(payload[at + 1]));
}

// Uses the low four bits of the first byte and ignores the rest, so the result lies in 0 to 4095:
// 1A 2B gives 10 * 256 + 43 = 2603.
int u12(const std::string& payload, std::size_t at)
{
    return (static_cast<unsigned char>(payload[at]) & 0x0F) * 256 +
           static_cast<unsigned char>(payload[at + 1]);
}

} // namespace

FilterTMBL4::FilterTMBL4(const std::string& name)
    : PodGroupBlock(name), _accMode("Acc mode", &properties()), _gyroOn("Gyro On", &properties()),
      _gyroMode("Gyro mode", &properties())
{
    for (const char* choice : {"2g", "4g", "8g"})
        _accMode.addChoice(choice);
    // The values set here are choice indexes, not ranges: 1 selects "4g". The choices have to be
    // added first.
    _accMode.set(1);
    _gyroOn.set(true);
    for (const char* choice :
         {"1x - full range - lower accuracy", "4,5x - lower range - full accuracy"})
        _gyroMode.addChoice(choice);
    _gyroMode.set(0);
    refreshPropertyAccess();
}

FilterTMBL4::~FilterTMBL4()
{
    // Called here, while this class's members and overrides still exist; from a base destructor,
    // virtual calls would no longer reach them.
    shutDown();
}

unsigned FilterTMBL4::maxPods(int frequency) const
{
    return frequency <= kLargeNetworkMaxFrequency ? kLargeNetwork : kFastNetwork;
}

void FilterTMBL4::configurePods()
{
    // Comes before the shortcut below, so the size is compared with the current frequency on every
    // call, even for pods already checked.
    if (maxPods(_frequency) < _slotIndex.size())
        throw Poco::RangeException("Too many tmbls in the Network");
    if (_podsChecked)
        return;
    // Old firmware is refused only in company: a single outdated pod may still stream.
    const bool outdated = listedPodsOutdated(kPodHardwareType, kNetworkFirmwareMajor);
    if (outdated && _slotIndex.size() > 1)
        throw Poco::DataException("Tumblets are not compatible (upgrade them)");
    // Reached only when nothing was thrown, so a refused set of pods is checked again on the next
    // call.
    _podsChecked = true;
}

void FilterTMBL4::updatePropertyAccess(bool connected, bool streaming, bool noPods)
{
    FilterTMBLBase::updatePropertyAccess(connected, streaming, noPods);
    // The connection plays no part: the options are only stored here and reach the pods through
    // applySensorOptions.
    const bool writable = !streaming && !noPods;
    PodBlocks::setWritable(_accMode, writable);
    PodBlocks::setWritable(_gyroOn, writable);
    PodBlocks::setWritable(_gyroMode, writable);
}

void FilterTMBL4::applySensorOptions(unsigned serial)
{
    Tidelink::Tumblet4& target = pod(serial);
    const unsigned accMode = _accMode.get();
    // The choice index is translated, not passed on: index 2, "8g", becomes code 3. An index
    // beyond the table gives code 0, the "2g" range.
    target.setAccRange(accMode < 3 ? kAccRangeCodes[accMode] : 0);
    target.setGyroEnabled(_gyroOn.get());
    target.setGyroMode(static_cast<int>(_gyroMode.get()));
}

void FilterTMBL4::decodeFrame(const std::string& payload)
{
    // The fixed offsets below reach up to byte 21, so they need the full payload length. Without a
    // group no pin is changed or flushed.
    PodPinGroup4* found = frameGroup(payload, kPayloadBytes);
    if (!found)
        return;
    PodPinGroup4& group = *found;
    const auto byte = [&payload](std::size_t at)
    { return static_cast<unsigned char>(payload[at]); };

    // Integer division truncates toward zero, as the pod's counts need.
    CvxMatrixXd& acc = group.accelerometer.data();
    // The axes are swapped as well as negated: bytes 5 and 6 fill the first column, bytes 3 and 4
    // the second. A count of -17 gives -1 and then 1, where an arithmetic shift would have given
    // 2.
    acc(0, 0) = -(s16(payload, 5) / 16);
    acc(0, 1) = s16(payload, 3) / 16;
    acc(0, 2) = -(s16(payload, 7) / 16);
    CvxMatrixXd& mag = group.magnetometer.data();
    mag(0, 0) = u12(payload, 9);
    mag(0, 1) = -u12(payload, 11);
    mag(0, 2) = u12(payload, 13);
    CvxMatrixXd& gyro = group.gyroscope.data();
    // The value is already an int when negated, so -32768 becomes 32768 without overflow.
    gyro(0, 0) = -s16(payload, 15);
    gyro(0, 1) = -s16(payload, 17);
    gyro(0, 2) = s16(payload, 19);
    // Taken from the property, as the payload is not asked for the mode; this holds because the
    // property is read-only while streaming.
    group.gyroscopeMode.data()(0, 0) = _gyroMode.get();

    const double frequency = _streamFrequency;
    CvxMatrixXd& frame = group.frame.data();
    frame(0, 0) = static_cast<double>(group.frameCounter.frameNumber());
    frame(0, 1) = group.frameCounter.lossRatio();
    frame(0, 2) = frequency;
    group.button.data()(0, 0) = byte(21) & 0x01;
    // Bits 1 to 3 hold a level from 0 to 7, mapped to 12.5 to 100. For 0x0B the button is 1 and
    // the level 5, which adds 75 to the window.
    group.batteryWindow.add(((byte(21) >> 1 & 0x07) + 1) * 12.5);
    group.battery.data()(0, 0) = group.batteryWindow.mean();

    // Time follows the frame number, not the arrival: frame 300 at 200 Hz is flushed at 1.5,
    // however late it came.
    const double time = static_cast<double>(group.frameCounter.frameNumber()) / frequency;
    for (Core::OutputPin<CvxMatrixXd>* output :
         {&group.accelerometer, &group.magnetometer, &group.gyroscope, &group.gyroscopeMode,
          &group.frame, &group.button, &group.battery})
        output->flush(time);
    updateCalibrationPins(group);
}

} // namespace Tmbl4
} // namespace Blocks
} // namespace Weft
