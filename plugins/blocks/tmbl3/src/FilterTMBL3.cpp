/*
 * Sets up a generation-3 pod block's settings, prepares its pods for streaming and turns their
 * frames into pin values. Before streaming, the pods are checked and the sample layout of each is
 * kept in its pin group, so decoding needs nothing but the payload and the group. Slots tie the
 * parts together: _slotIndex maps a serial to its slot, and the slot selects the entry in
 * _pinGroups. The calibration methods share those groups and their flags; a change of
 * accelerometer range, for instance, just marks the gains to be read again.
 */
#include "Weft/Blocks/Tmbl3/FilterTMBL3.h"

#include "Weft/Blocks/PodBlocks/Generation3Pods.h"
#include "Weft/Blocks/PropertyRange.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{
namespace Tmbl3
{
namespace
{

// decodeFrame() reads byte 21, the last of these, so a shorter payload must not get past
// frameGroup().
constexpr std::size_t kPayloadBytes = 22;
constexpr unsigned kDefaultAccMode = 2;
constexpr unsigned kDefaultMagMode = 4;
// Range codes of "2g", "4g" and "8g": the pod has no code 2.
constexpr unsigned kAccRangeCodes[] = {0, 1, 3};

// The row must already have three columns; it is filled in place and not resized.
void setRow(CvxMatrixXd& row, const std::array<double, 3>& values)
{
    for (int i = 0; i < 3; ++i)
        row(0, i) = values[static_cast<std::size_t>(i)];
}

} // namespace

// The defaults are indices into the choices, so the choices are added before set(): index 2
// selects "8g" and index 4 "4.00Ga". "Sensor types" can't be edited and is not saved, as the pod
// check fills it in.
FilterTMBL3::FilterTMBL3(const std::string& name)
    : PodGroupBlock(name), _sensorIndex("Sensor Index", &properties()),
      _resetToManufacturer("Reset Calib to Manuf.", &properties()),
      _copyToManufacturer("Copy Calib to Manuf.", &properties()),
      _accMode("Acc mode", &properties()), _magMode("Mag mode", &properties()),
      _gyroOn("Gyro On", &properties()), _gyroMode("Gyro mode", &properties()),
      _scanRegistry("Scan Sensor Registry", &properties()),
      _sensorTypes("Sensor types", &properties())
{
    using Callback = Core::AbstractProperty::ChangeCallback;
    setRange(_sensorIndex, 0, 0, 1, 0);
    _resetToManufacturer.setCallback(Callback(this, &FilterTMBL3::onResetCalibToManufacturer));
    _copyToManufacturer.setCallback(Callback(this, &FilterTMBL3::onCopyCalibToManufacturer));
    for (const char* choice : {"2g", "4g", "8g"})
        _accMode.addChoice(choice);
    _accMode.set(kDefaultAccMode);
    _accMode.setCallback(Callback(this, &FilterTMBL3::onAccModeChanged));
    for (const char* choice :
         {"0.88Ga", "1.30Ga", "1.90Ga", "2.50Ga", "4.00Ga", "4.70Ga", "5.60Ga", "8.10Ga"})
        _magMode.addChoice(choice);
    _magMode.set(kDefaultMagMode);
    _gyroOn.set(true);
    for (const char* choice :
         {"1x - full range - lower accuracy", "4,5x - lower range - full accuracy"})
        _gyroMode.addChoice(choice);
    _gyroMode.set(0);
    _scanRegistry.setCallback(Callback(this, &FilterTMBL3::onScanSensorRegistry));
    _sensorTypes.set("");
    _sensorTypes.setIsSerializable(false);
    _sensorTypes.setIsWritable(false);
    refreshPropertyAccess();
}

FilterTMBL3::~FilterTMBL3()
{
    // Called here and not left to the base class: once this destructor has ended, this class's
    // members are gone and virtual calls no longer reach its overrides.
    shutDown();
}

unsigned FilterTMBL3::maxPods(int frequency) const
{
    // The limit depends on the controller as well as the frequency. The cast is there because
    // getController() is not const.
    return PodBlocks::generation3MaxPods(const_cast<FilterTMBL3*>(this)->getController(),
                                         frequency);
}

void FilterTMBL3::podsFollowed()
{
    const int last = _pods.empty() ? 0 : static_cast<int>(_pods.size()) - 1;
    _sensorIndex.setMaximum(last);
    // An index past the end goes to the first pod, not the last: with index 3, a list cut from
    // four pods to two gives a maximum of 1 and an index of 0.
    if (_sensorIndex.get() > last)
        PodBlocks::forceSet(_sensorIndex, 0);
}

void FilterTMBL3::configurePods()
{
    // Stands before the early return because the frequency can change while the pod set stays the
    // same.
    if (maxPods(_frequency) < _slotIndex.size())
        throw Poco::RangeException("Too many tmbls in the Network");
    if (_podsChecked)
        return;
    std::string types;
    bool first = true;
    PodBlocks::checkGeneration3Pods(
        _slotIndex, _podIndex,
        [this](unsigned serial) -> Tidelink::TumbletRF& { return pod(serial); },
        [&](const PodBlocks::Generation3Pod& found)
        {
            // Every type is preceded by a space, so two pods of type 5 would give " 5 5".
            types += " " + std::to_string(found.type);
            _pinGroups[static_cast<std::size_t>(found.slot)]->earlyLayout =
                PodBlocks::isEarlyGeneration3Layout(found.major, found.minor);
            // The firmware shown is that of the first pod reported; later pods add their type and
            // layout but don't replace it.
            if (!first)
                return;
            first = false;
            _podFirmware = std::to_string(found.major) + "." + std::to_string(found.minor);
            // Shows it as "Tmbl FW".
            refreshPropertyAccess();
        });
    setSensorTypes(types);
    // Set last, so that a check ended by an exception is made again at the next start.
    _podsChecked = true;
}

void FilterTMBL3::setSensorTypes(const std::string& types)
{
    // Cleared first, so that observers hear of the check even when the text stays.
    PodBlocks::forceSet(_sensorTypes, std::string());
    PodBlocks::forceSet(_sensorTypes, types);
}

void FilterTMBL3::updatePropertyAccess(bool connected, bool streaming, bool noPods)
{
    FilterTMBLBase::updatePropertyAccess(connected, streaming, noPods);
    // The sensor options can be edited without a connection, since they are sent to the pods
    // later. The maintenance commands below talk to a pod and so need a connection that is not
    // streaming.
    const bool options = !streaming && !noPods;
    PodBlocks::setWritable(_accMode, options);
    PodBlocks::setWritable(_magMode, options);
    PodBlocks::setWritable(_gyroOn, options);
    PodBlocks::setWritable(_gyroMode, options);
    const bool maintenance = connected && !streaming && !_podSerials.empty();
    PodBlocks::setWritable(_sensorIndex, maintenance);
    PodBlocks::setWritable(_resetToManufacturer, maintenance);
    PodBlocks::setWritable(_copyToManufacturer, maintenance);
}

void FilterTMBL3::applySensorOptions(unsigned serial)
{
    Tidelink::Tumblet3& target = pod(serial);
    const unsigned accMode = _accMode.get();
    // The choice index is not the range code: index 2, "8g", is sent as 3. An index outside the
    // table falls back to the default's code.
    target.setAccRange(accMode < 3 ? kAccRangeCodes[accMode] : kAccRangeCodes[kDefaultAccMode]);
    target.setMagRange(_magMode.get());
    target.setGyroEnabled(_gyroOn.get());
    target.setGyroMode(_gyroMode.get());
}

// Nothing is read here: the flags make the next readCalib() fetch the gains. The magnetometer and
// gyroscope flags are left alone, as their gains don't depend on this mode.
void FilterTMBL3::onAccModeChanged()
{
    // The gains shown follow the range: read them again, scaled anew.
    for (const auto& entry : _slotIndex)
        _pinGroups[static_cast<std::size_t>(entry.second)]->accToRead = true;
}

void FilterTMBL3::onScanSensorRegistry()
{
    if (!isConnected() || isStreaming())
        return;
    // The first pod that fails ends the scan, and whatever the cause was, the caller sees this one
    // message.
    try
    {
        for (const auto& entry : _slotIndex)
            pod(entry.first).readAllRegisters();
    }
    catch (const std::exception&)
    {
        throw Poco::IOException("Error while scanning Sensor Registry");
    }
}

void FilterTMBL3::decodeFrame(const std::string& payload)
{
    // Null means that the frame is not to be shown, so no pin is flushed for it.
    PodPinGroup3* found = frameGroup(payload, kPayloadBytes);
    if (!found)
        return;
    PodPinGroup3& group = *found;
    PodBlocks::Generation3Samples samples;
    PodBlocks::decodeGeneration3Samples(payload, group.earlyLayout, samples);
    setRow(group.accelerometer.data(), samples.acc);
    setRow(group.magnetometer.data(), samples.mag);
    setRow(group.gyroscope.data(), samples.gyro);

    const double frequency = _streamFrequency;
    const double number = static_cast<double>(group.frameCounter.frameNumber());
    setRow(group.frame.data(), {number, group.frameCounter.lossRatio(), frequency});
    // Bit 0 is the button and bits 1 to 3 are the battery level in eighths. 0x07 means pressed,
    // with level 3: (3 + 1) * 12.5 = 50 %. The window smooths the level before it is shown.
    const unsigned status = static_cast<unsigned char>(payload[21]);
    group.button.data()(0, 0) = status & 0x01;
    group.batteryWindow.add(((status >> 1 & 0x07) + 1) * 12.5);
    group.battery.data()(0, 0) = group.batteryWindow.mean();

    // Time follows from the frame number and not from a clock, so lost frames leave a gap of the
    // right length: frame 500 at 200 Hz is at 2.5 s.
    const double time = number / frequency;
    // All six values are in place before the first flush, so a receiver of one pin never meets
    // another pin's data from the previous frame. They share one time stamp.
    for (Core::OutputPin<CvxMatrixXd>* output :
         {&group.accelerometer, &group.magnetometer, &group.gyroscope, &group.frame, &group.button,
          &group.battery})
        output->flush(time);
    updateCalibrationPins(group);
}

} // namespace Tmbl3
} // namespace Blocks
} // namespace Weft
