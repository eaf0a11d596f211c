/*
 * Keeps the shared settings twice, as properties and as plain members of FilterTmblCommon, and
 * holds the two in step. A change made on a property reaches its member through a change callback;
 * a change made by the code goes into the member first, and refreshPropertyAccess or
 * updatePropertyAccess copies it to the property. Led and AutoPower Off have no such member: their
 * validators send the value to the pods. The commands act on the pods or the controller, and
 * updatePropertyAccess sets from the link state which properties are writable.
 */
#include "Weft/Blocks/PodBlocks/FilterTMBLBase.h"

#include "Tidelink/ProtocolLogger.h"
#include "Weft/Blocks/PodBlocks/PodSerials.h"
#include "Weft/Blocks/PropertyRange.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{
namespace
{

// Bounds the search in onAutoChannel, so that scans that keep failing end in an error.
constexpr int kAutoChannelTries = 22;

} // namespace

std::string initialProtocolLogFile()
{
    // Just the exact text "1" turns the log on: an unset variable reads as "0", and "true" also
    // gives an empty name.
    return Poco::Environment::get(Tidelink::kProtocolLogVariable, "0") == "1"
               ? Tidelink::kDefaultProtocolLogFile
               : "";
}

FilterTMBLBase::FilterTMBLBase(const std::string& name)
    : FilterTmblCommon(name), _channelProperty("Channel", &properties()),
      _frequencyProperty("Frequency", &properties()), _led("Led", &properties()),
      _autoPower("AutoPower Off", &properties()), _switchOff("Switch Off", &properties()),
      _autoChannel("AutoChannel", &properties()), _readCalib("Read Calib", &properties()),
      _writeCalib("Write Calib", &properties()), _logFileProperty("LogFile", &properties()),
      _podFirmwareProperty("Tmbl FW", &properties()),
      _controllerFirmwareProperty("Ctrl FW", &properties()),
      _controllerHardwareProperty("Ctrl HW", &properties()),
      _controllerSerialProperty("Ctrl SerialNumber", &properties())
{
    // The last argument of each call equals the member's initial value in FilterTmblCommon, 1 for
    // _channel and 200 for _frequency, so both sides start equal.
    setRange(_channelProperty, 1, 21, 1, 1);
    setRange(_frequencyProperty, 25, 200, 25, 200);
    _led.set(true);
    for (const char* choice : {"disabled", "1 minute", "30 minutes", "60 minutes"})
        _autoPower.addChoice(choice);
    // Set before the validator is attached below, so the starting choice is not sent to pods.
    _autoPower.set(1);
    _logFileProperty.setFilter("*");
    _logFileProperty.setExpandVariables(true);
    _logFileProperty.set(initialProtocolLogFile());
    // Copied by hand, because the callback that does this later is not attached yet.
    _logFile = _logFileProperty.get();
    using Callback = Core::AbstractProperty::ChangeCallback;
    const std::pair<const Core::StringProperty*, void (FilterTMBLBase::*)()> infos[] = {
        {&_podFirmwareProperty, &FilterTMBLBase::onPodFirmwareChanged},
        {&_controllerFirmwareProperty, &FilterTMBLBase::onControllerFirmwareChanged},
        {&_controllerHardwareProperty, &FilterTMBLBase::onControllerHardwareChanged},
        {&_controllerSerialProperty, &FilterTMBLBase::onControllerSerialChanged}};
    for (const auto& info : infos)
    {
        // The texts describe connected hardware, so they are not saved with the block and stay
        // read-only; later writes go through forceSet.
        info.first->set("");
        info.first->setIsSerializable(false);
        info.first->setIsWritable(false);
        info.first->setCallback(Callback(this, info.second));
    }
    _channelProperty.setCallback(Callback(this, &FilterTMBLBase::onChannelChanged));
    _frequencyProperty.setCallback(Callback(this, &FilterTMBLBase::onFrequencyChanged));
    _led.setValidator(Core::ValueProperty<bool>::Validator(this, &FilterTMBLBase::onLedChanged));
    _autoPower.setValidator(
        Core::ValueProperty<unsigned>::Validator(this, &FilterTMBLBase::onAutoPowerChanged));
    _switchOff.setCallback(Callback(this, &FilterTMBLBase::onSwitchOff));
    _autoChannel.setCallback(Callback(this, &FilterTMBLBase::onAutoChannel));
    _readCalib.setCallback(Callback(this, &FilterTMBLBase::runReadCalib));
    _writeCalib.setCallback(Callback(this, &FilterTMBLBase::runWriteCalib));
    _logFileProperty.setCallback(Callback(this, &FilterTMBLBase::onLogFileChanged));
}

FilterTMBLBase::~FilterTMBLBase() = default;

void FilterTMBLBase::onChannelChanged()
{
    _channel = _channelProperty.get();
}

void FilterTMBLBase::onFrequencyChanged()
{
    _frequency = _frequencyProperty.get();
}

void FilterTMBLBase::onLogFileChanged()
{
    _logFile = _logFileProperty.get();
}

void FilterTMBLBase::onPodFirmwareChanged()
{
    _podFirmware = _podFirmwareProperty.get();
}

void FilterTMBLBase::onControllerFirmwareChanged()
{
    _controllerFirmware = _controllerFirmwareProperty.get();
}

void FilterTMBLBase::onControllerHardwareChanged()
{
    _controllerHardware = _controllerHardwareProperty.get();
}

void FilterTMBLBase::onControllerSerialChanged()
{
    _controllerSerial = _controllerSerialProperty.get();
}

void FilterTMBLBase::runReadCalib()
{
    readCalib();
}

void FilterTMBLBase::runWriteCalib()
{
    // Virtual, so the generation block's own calibration code runs.
    writeCalib();
}

void FilterTMBLBase::onLedChanged(const bool& on)
{
    setPodLeds(on);
}

void FilterTMBLBase::onAutoPowerChanged(const unsigned& index)
{
    // The pod gets the position in the choice list, not a number of minutes, so the order of the
    // addChoice calls in the constructor matters.
    changeEveryPod([index](Tidelink::TumbletRF& pod)
                   { pod.setAutoPower(static_cast<int>(index)); });
}

void FilterTMBLBase::onSwitchOff()
{
    std::string unreachable;
    for (unsigned serial : _podSerials)
    {
        // Caught pod by pod, so that one failure does not keep the rest from being reset. A serial
        // without a pod object makes getPod throw and is listed as unreachable too.
        try
        {
            getPod(serial)->reset();
        }
        catch (const std::exception&)
        {
            unreachable += podSerialEntry(serial);
        }
    }
    // Restarted pods forget their version: the next start checks them again.
    _podsChecked = false;
    // Thrown only after _podsChecked is cleared, since some pods may have restarted even when
    // others failed.
    if (!unreachable.empty())
        throw Poco::IOException("Could not reach tumblets" + unreachable);
}

void FilterTMBLBase::onAutoChannel()
{
    Tidelink::Controller* controller = getController();
    if (!controller)
        throw Poco::IllegalStateException("No Motion Controller available");
    int start = _channel;
    int quiet = -1;
    int free = -1;
    int agreed = -1;
    bool found = false;
    for (int tries = 0; tries < kAutoChannelTries && !found; ++tries)
    {
        // The free scan starts from the channel the quiet scan gave. The loop ends when both
        // report success in the same pass.
        const bool quietFound = controller->findQuietChannel(static_cast<unsigned>(start), &quiet);
        const bool freeFound = controller->findFreeChannel(static_cast<unsigned>(quiet), &free);
        if (quiet == free)
            agreed = free;
        else
            start = free;
        found = quietFound && freeFound;
    }
    // Scans that never agreed on one channel found none either.
    if (!found || agreed < 0)
        throw Poco::IOException("Could not find any available channel");
    // The member goes first: updatePropertyAccess copies it into the Channel property when not
    // streaming. A failed search leaves it unchanged.
    _channel = agreed;
    refreshPropertyAccess();
}

void FilterTMBLBase::updatePropertyAccess(bool connected, bool streaming, bool noPods)
{
    FilterTmblCommon::updatePropertyAccess(connected, streaming, noPods);
    // The log is opened together with the controller, so its name can change only while
    // disconnected.
    setWritable(_logFileProperty, !connected);
    if (!connected)
        for (const Core::StringProperty* info :
             {&_podFirmwareProperty, &_controllerFirmwareProperty, &_controllerHardwareProperty,
              &_controllerSerialProperty})
            forceSet(*info, std::string());
    setWritable(_autoChannel, connected && !streaming);
    setWritable(_channelProperty, !streaming);
    setWritable(_frequencyProperty, !streaming);
    if (!streaming)
    {
        // Shows values the code changed itself, such as the channel onAutoChannel chose.
        _frequencyProperty.set(_frequency);
        _channelProperty.set(_channel);
    }
    // These act on listed pods, so a controller alone is not enough. With a controller open, no
    // stream and no pods, AutoChannel is writable but Led is not.
    const bool enabled = connected && !streaming && !noPods;
    setWritable(_led, enabled);
    setWritable(_autoPower, enabled);
    setWritable(_switchOff, enabled);
    setWritable(_readCalib, enabled);
    setWritable(_writeCalib, enabled);
}

void FilterTMBLBase::refreshPropertyAccess()
{
    // Here the members are the source and the properties the copies, so new information must be
    // stored in the members before this call.
    forceSet(_controllerFirmwareProperty, _controllerFirmware);
    forceSet(_controllerHardwareProperty, _controllerHardware);
    forceSet(_controllerSerialProperty, _controllerSerial);
    forceSet(_podFirmwareProperty, _podFirmware);
    FilterTmblCommon::refreshPropertyAccess();
}

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
