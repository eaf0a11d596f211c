/*
 * Turns the radio frames of up to several pods into timed outputs, and prepares the pods before a
 * stream. configurePods checks the pod count and stores each pod's gyroscope noise and sample
 * layout in its pin group, readCalib fills in gains and offsets, and decodeFrame later relies on
 * those values without asking the pod. The slot number ties it together: _slotIndex maps a serial
 * to it, and it indexes both _pinGroups and _lastFrameNumbers. These two must keep the same
 * length, and a 0 in the latter means that no frame has been seen.
 */
#include "Weft/Blocks/Tumblet3/FilterTumblet3.h"

#include "Weft/Blocks/PodBlocks/Generation3Pods.h"
#include "Weft/Blocks/PropertyRange.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>

#include <algorithm>

namespace Weft
{
namespace Blocks
{
namespace Tumblet3
{
namespace
{

// Byte 0 holds the slot, byte 21, the last one, the button and battery bits.
constexpr std::size_t kPayloadBytes = 22;
constexpr unsigned kFastestRate = 6;
constexpr int kPodType = 3;
constexpr double kType3GyroNoise = 7.0;
constexpr double kOtherGyroNoise = 10.0;
// The codes the internal block's default options select: 8 g, 4.00 Ga, gyroscope full range.
constexpr unsigned kAccRange = 3;
constexpr unsigned kMagRange = 4;
constexpr unsigned kGyroMode = 0;
// The stored accelerometer gain is for 4 g; this block measures at 8 g.
constexpr double kAccGainFactor = 2.0;

void setValue(Raw3DSensor& record, const std::array<double, 3>& values)
{
    std::copy(values.begin(), values.end(), record.value);
}

// Only the gain is scaled: with a factor of 2.0 a stored gain of 1 is shown as 2, while an offset
// of -1 stays -1.
void showCalibration(const Tidelink::Tumblet3EEPROM& eeprom, int sensor, Raw3DSensor& record,
                     double gainFactor = 1.0)
{
    Tidelink::Tumblet3EEPROM::Matrix gain;
    Tidelink::Tumblet3EEPROM::Vector offset;
    eeprom.getMatrix(sensor, gain);
    eeprom.getVector(sensor, offset);
    for (std::size_t k = 0; k < gain.size(); ++k)
        record.gain[k] = gain[k] * gainFactor;
    std::copy(offset.begin(), offset.end(), record.offset);
}

} // namespace

FilterTumblet3::FilterTumblet3(const std::string& name)
    : PodGroupBlock(name), _channelProperty("Channel", &properties()),
      _frequencyProperty("frequency", &properties()), _ledProperty("Led", &properties())
{
    using Callback = Core::AbstractProperty::ChangeCallback;
    // The range and start value are set before the callback is attached.
    setRange(_channelProperty, 1, 21, 1, _channel);
    _channelProperty.setCallback(Callback(this, &FilterTumblet3::onChannelChanged));
    for (const char* rate : {"50", "75", "100", "125", "150", "175", "200"})
        _frequencyProperty.addChoice(rate);
    // The seven choices must exist before index 6 is set, and the callback must be attached by
    // then, so that onFrequencyChanged can turn the index into 200 Hz.
    _frequencyProperty.setCallback(Callback(this, &FilterTumblet3::onFrequencyChanged));
    _frequencyProperty.set(kFastestRate);
    // Set before the validator is attached, so that construction does not try to switch the LEDs
    // of pods.
    _ledProperty.set(true);
    _ledProperty.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterTumblet3::onLedChanged));
    refreshPropertyAccess();
}

// Shutting down here, and not in a base destructor, matters because virtual calls made from a base
// destructor no longer reach this class's overrides, and its members are gone by then.
FilterTumblet3::~FilterTumblet3()
{
    shutDown();
}

void FilterTumblet3::onChannelChanged()
{
    _channel = _channelProperty.get();
}

// The property holds an index, not a rate: 1 stands for "75" and gives a _frequency of 75. An
// index past the last choice throws before _frequency changes.
void FilterTumblet3::onFrequencyChanged()
{
    const unsigned index = _frequencyProperty.get();
    const auto& rates = _frequencyProperty.getChoices();
    if (index >= rates.size())
        throw Poco::RangeException();
    _frequency = Poco::NumberParser::parse(rates[index]);
}

// Runs as a validator, so an exception from setPodLeds rejects the new value and the property
// keeps the old one.
void FilterTumblet3::onLedChanged(const bool& on)
{
    setPodLeds(on);
}

unsigned FilterTumblet3::maxPods(int frequency) const
{
    return PodBlocks::generation3MaxPods(const_cast<FilterTumblet3*>(this)->getController(),
                                         frequency);
}

// resize keeps the numbers of the slots that remain and gives new slots 0, which decodeFrame takes
// as "no earlier frame".
void FilterTumblet3::podsFollowed()
{
    _lastFrameNumbers.resize(_pinGroups.size(), 0);
}

void FilterTumblet3::pinsFollowed()
{
    _lastFrameNumbers.resize(_pinGroups.size(), 0);
}

// Example: with 500 kept and a pod back at 1, the unsigned difference 1 - 500 - 1 would give
// 4294966796 lost samples.
void FilterTumblet3::resetBatteryFilters()
{
    PodGroupBlock::resetBatteryFilters();
    // The frame counters start again: a number from before would count a
    // restart as billions of lost samples.
    std::fill(_lastFrameNumbers.begin(), _lastFrameNumbers.end(), 0);
}

// _calibratedSerial remembers one pod, the last one visited. A single pod is therefore read at the
// first start and skipped at later ones, while with two pods each finds the other's serial and
// both are read at every start.
void FilterTumblet3::readCalib()
{
    if (_slotIndex.empty())
        throw Poco::RuntimeException("Could not find any sensor serial");
    for (const auto& entry : _slotIndex)
    {
        RawSensorPinGroup& group = *_pinGroups[static_cast<std::size_t>(entry.second)];
        const auto podSerial = static_cast<std::int32_t>(entry.first);
        if (podSerial != _calibratedSerial)
        {
            group.readAccCalibration = group.readMagCalibration = group.readGyroCalibration = true;
            _calibratedSerial = podSerial;
        }
        if (!group.readAccCalibration && !group.readMagCalibration && !group.readGyroCalibration)
            continue;
        onSinglePod(entry.first, "Error while reading Tmbl calib info",
                    [&]
                    {
                        Tidelink::Tumblet3EEPROM& eeprom = pod(entry.first).eeprom();
                        eeprom.readCalibration();
                        if (group.readAccCalibration)
                            showCalibration(eeprom, Tidelink::Tumblet3EEPROM::ACCELEROMETER,
                                            group.accelerometer.data(), kAccGainFactor);
                        if (group.readMagCalibration)
                            showCalibration(eeprom, Tidelink::Tumblet3EEPROM::MAGNETOMETER,
                                            group.magnetometer.data());
                        if (group.readGyroCalibration)
                            showCalibration(eeprom, Tidelink::Tumblet3EEPROM::GYROSCOPE,
                                            group.gyroscope.data());
                        // Cleared only after all reads succeeded: a failure leaves the flags true,
                        // so the next call tries again even though _calibratedSerial already names
                        // this pod.
                        group.readAccCalibration = group.readMagCalibration =
                            group.readGyroCalibration = false;
                    });
    }
}

void FilterTumblet3::configurePods()
{
    // Checked on every call, ahead of the early return, because the rate may have changed since
    // the pods were checked.
    if (maxPods(_frequency) < _slotIndex.size())
        throw Poco::RangeException("Too many tmbls in the Network");
    if (_podsChecked)
        return;
    bool first = true;
    PodBlocks::checkGeneration3Pods(
        _slotIndex, _podIndex,
        [this](unsigned serial) -> Tidelink::TumbletRF& { return pod(serial); },
        [&](const PodBlocks::Generation3Pod& found)
        {
            RawSensorPinGroup& group = *_pinGroups[static_cast<std::size_t>(found.slot)];
            // Replaces the 10.0 that the pin group starts with by 7.0 for a type-3 pod.
            group.gyroscope.data().noise =
                found.type == kPodType ? kType3GyroNoise : kOtherGyroNoise;
            group.earlyLayout = PodBlocks::isEarlyGeneration3Layout(found.major, found.minor);
            if (!first)
                return;
            // With several pods, _podFirmware describes the first one reported, for example "1.14"
            // for major 1 and minor 14.
            first = false;
            _podFirmware = std::to_string(found.major) + "." + std::to_string(found.minor);
            refreshPropertyAccess();
        });
    // Set last, so that a check that throws is repeated at the next call.
    _podsChecked = true;
}

void FilterTumblet3::updatePropertyAccess(bool connected, bool streaming, bool noPods)
{
    FilterTmblCommon::updatePropertyAccess(connected, streaming, noPods);
    // Channel and frequency can be chosen without a connection, but not during a stream. The LED
    // setting also needs a connection and at least one pod, since its validator talks to the pods.
    PodBlocks::setWritable(_channelProperty, !streaming);
    PodBlocks::setWritable(_frequencyProperty, !streaming);
    // After a stop it shows the channel the start's search settled on.
    if (_channelProperty.isWritable())
        _channelProperty.set(_channel);
    PodBlocks::setWritable(_ledProperty, connected && !streaming && !noPods);
}

// kAccRange and kAccGainFactor belong together: another range here needs another factor in
// readCalib, or the shown gain no longer fits the samples.
void FilterTumblet3::applySensorOptions(unsigned serial)
{
    Tidelink::Tumblet3& target = pod(serial);
    target.setAccRange(kAccRange);
    target.setMagRange(kMagRange);
    target.setGyroEnabled(true);
    target.setGyroMode(kGyroMode);
}

void FilterTumblet3::decodeFrame(const std::string& payload)
{
    RawSensorPinGroup* found = frameGroup(payload, kPayloadBytes);
    if (!found)
        return;
    RawSensorPinGroup& group = *found;
    const std::size_t slot = static_cast<unsigned char>(payload[0]);
    PodBlocks::Generation3Samples samples;
    PodBlocks::decodeGeneration3Samples(payload, group.earlyLayout, samples);

    const auto number = static_cast<std::int32_t>(group.frameCounter.frameNumber());
    std::uint32_t lost = 0;
    // Unsigned arithmetic keeps the subtraction defined for any pair of numbers. Last 5 and now 8
    // gives 8 - 5 - 1 = 2, for the missed frames 6 and 7.
    if (slot < _lastFrameNumbers.size())
    {
        const std::int32_t last = _lastFrameNumbers[slot];
        if (last != 0)
            lost = static_cast<std::uint32_t>(number) - static_cast<std::uint32_t>(last) - 1u;
        _lastFrameNumbers[slot] = number;
    }
    // Microseconds, with the fraction cut off: 75 Hz gives 13333.
    const auto period = static_cast<std::uint32_t>(1000000.0 / _frequency);
    const std::array<double, 3>* values[] = {&samples.acc, &samples.mag, &samples.gyro};
    Core::OutputPin<Raw3DSensor>* records[] = {&group.accelerometer, &group.magnetometer,
                                               &group.gyroscope};
    for (std::size_t i = 0; i < 3; ++i)
    {
        Raw3DSensor& record = records[i]->data();
        setValue(record, *values[i]);
        record.period = period;
        record.lostSamples = lost;
    }
    // Bit 0 is the button, bits 1 to 3 the battery level in steps of 12.5 from 12.5 to 100. A
    // status of 0x0B gives button 1 and level 5, so (5 + 1) * 12.5 = 75 enters the window; the
    // output is the window's mean.
    const unsigned status = static_cast<unsigned char>(payload[21]);
    group.button.data()(0, 0) = status & 0x01;
    group.batteryWindow.add(((status >> 1 & 0x07) + 1) * 12.5);
    group.battery.data()(0, 0) = group.batteryWindow.mean();

    // All five outputs get the same time, so readers can match them. Frame 300 at 200 Hz is sent
    // at 1.5 s.
    const double time = static_cast<double>(number) / _streamFrequency;
    for (Core::OutputPin<Raw3DSensor>* record : records)
        record->flush(time);
    group.button.flush(time);
    group.battery.flush(time);
}

} // namespace Tumblet3
} // namespace Blocks
} // namespace Weft
