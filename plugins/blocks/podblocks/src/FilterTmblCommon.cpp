/*
 * Runs one radio controller on behalf of a filter, with property changes as the entry points.
 * Switching the connection on opens and configures the controller and creates pods from the stored
 * serials; switching it off ends transmission, then drops the pods, then the controller. Each
 * processing pass reads at most one frame and passes it to decodeFrame, and a lost link leaves
 * through the same property as a disconnection by hand. A null _pController means disconnected,
 * while _controllerFault marks an open controller that must not count as streaming.
 */
#include "Weft/Blocks/PodBlocks/FilterTmblCommon.h"

#include "Tidelink/ProtocolLogger.h"
#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/PodBlocks/ControllerSource.h"
#include "Weft/Blocks/PodBlocks/PodSerials.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>
#include <Poco/Logger.h>
#include <Poco/NumberFormatter.h>
#include <Poco/String.h>
#include <Poco/Util/OptionException.h>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{
namespace
{

// Empty reads in a row before the link is questioned: the counter goes 1, 2, 3, the check runs,
// and counting starts again from 0.
constexpr unsigned kReadsBeforeLinkCheck = 3;
constexpr int kPairingSeconds = 5;
constexpr int kStreamingState = 2;

} // namespace

FilterTmblCommon::FilterTmblCommon(const std::string& name)
    : Filter(name, true), _connection("connection", &properties()),
      _transmission("transmission", &properties()), _serial("serial", &properties()),
      _pairing("pairing", &properties())
{
    // The starting values go in before the validators are attached, so construction does not enter
    // the connection, transmission or serial handlers.
    _connection.set(false);
    _connection.setIsSerializable(false);
    _transmission.set(false);
    _transmission.setIsSerializable(false);
    _serial.set("");
    _connection.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterTmblCommon::onConnectionChanged));
    _transmission.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterTmblCommon::onTransmissionChanged));
    _serial.setValidator(
        Core::ValueProperty<std::string>::Validator(this, &FilterTmblCommon::parseSerialList));
    _pairing.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterTmblCommon::onPairing));
}

FilterTmblCommon::~FilterTmblCommon()
{
    // Any derived part of the object is already destroyed here, so this releases the controller,
    // channel and logger directly instead of going through the property handlers and createPods.
    closeController();
}

void FilterTmblCommon::shutDown() noexcept
{
    try
    {
        // Going through the property gives the orderly route, with the stream stopped and the pods
        // dropped while the controller still exists.
        _connection.set(false);
    }
    catch (const std::exception& error)
    {
        logBlockError(*this, std::string("closing the radio controller: ") + error.what());
    }
    // Whatever failed above, nothing stays open.
    closeController();
}

// The fault flag outranks the state the controller reports. After a stop that the controller
// refused, it may still report streaming, yet this returns false and the serial and pairing
// properties become writable again.
bool FilterTmblCommon::isStreaming() const
{
    return _pController && !_controllerFault && _pController->getState() == kStreamingState;
}

void FilterTmblCommon::processData()
{
    if (!_pController || _pController->getState() != kStreamingState)
        return;
    // The loss is only noted inside the try block and acted on after it, because disconnecting
    // destroys the controller that the block is still using. An IOException counts as a lost link;
    // other exceptions are logged and the connection stays.
    bool lost = false;
    try
    {
        std::string payload;
        if (_pController->readDataFrame(payload))
        {
            decodeFrame(payload);
            _failedReads = 0;
        }
        else if (++_failedReads >= kReadsBeforeLinkCheck)
        {
            lost = !_pController->checkLink();
            _failedReads = 0;
        }
    }
    catch (const Poco::IOException&)
    {
        lost = true;
    }
    catch (const std::exception& error)
    {
        // The next pass reads again.
        logBlockError(*this, error.what());
    }
    catch (...)
    {
        logBlockError(*this, "Reading a data frame failed");
    }
    if (!lost)
        return;
    _failedReads = 0;
    logBlockError(*this, "Radio link lost: disconnected");
    try
    {
        // Clearing the property, not calling disconnect directly, keeps the visible connection
        // state in step with the controller.
        _connection.set(false);
    }
    catch (const std::exception& error)
    {
        logBlockError(*this, error.what());
    }
}

void FilterTmblCommon::onConnectionChanged(const bool& value)
{
    if (value)
    {
        connect();
        return;
    }
    // Transmission ends first because stopTransmission needs both the controller and the pods,
    // which disconnect takes away.
    if (_transmission.get())
        forceSet(_transmission, false);
    disconnect();
}

void FilterTmblCommon::onTransmissionChanged(const bool& value)
{
    if (value)
        startTransmission();
    else
        stopTransmission();
}

void FilterTmblCommon::connect()
{
    // Connecting twice is harmless: an open controller is kept and no second one is claimed.
    if (_pController)
        return;
    openController();
    int major = 0;
    int minor = 0;
    // A configuration failure does not throw. The controller stays open with the fault flag set
    // and no pods created, until disconnect releases it and clears the flag.
    if (!configureController(major, minor))
        return;
    try
    {
        // With frame mode 1 on a generation 1 controller, firmware 1.9 is refused and 2.0 is
        // accepted. The throw sits inside the try block so that the controller just opened is
        // closed again.
        if (frameMode() == 1 && _controllerGeneration == 1 && major < 2)
            throw Poco::NotImplementedException(
                "This tumblet type is incompatible with current controller firmware.");
        readControllerInformation(major, minor);
        // The serials may have been entered while disconnected; applySerialList keeps them in
        // _podSerials for this moment.
        createPods(_podSerials);
        refreshPropertyAccess();
    }
    catch (...)
    {
        closeController();
        _controllerFault = false;
        refreshPropertyAccess();
        throw;
    }
}

// Takes the first free controller. The channel, and the logger if a log file is named, are
// attached to _protocol before the controller is created on top of it.
void FilterTmblCommon::openController()
{
    const ControllerSource::Factories factories = ControllerSource::freeControllers();
    if (factories.empty())
        throw Poco::NotFoundException("No Motion Controller available");
    Poco::AutoPtr<Tidelink::ControllerFactory> factory = factories.front();
    try
    {
        _protocol.setChannel(factory->createChannel());
        if (!_logFile.empty())
        {
            _logger = Tidelink::createLogger(_logFile);
            _protocol.setLogger(_logger);
            // A log that cannot be written fails the connection now, not at the first frame.
            _logger->getChannel()->open();
        }
        _pController.reset(factory->createController(&_protocol));
        _controllerGeneration = factory->getGeneration();
    }
    catch (const Poco::Exception& error)
    {
        // Undoes a partial opening, such as a channel already attached when the log file could not
        // be opened.
        closeController();
        throw Poco::IOException("Controller error (" + error.displayText() + ")");
    }
}

// The controller goes first because it was created with a pointer to _protocol, whose channel and
// logger are removed after it. Repeated calls are fine, since the pointers are null after the
// first.
void FilterTmblCommon::closeController() noexcept
{
    _pController.reset();
    _protocol.setChannel(nullptr);
    if (_logger)
        Tidelink::destroyLogger(_logger);
    _protocol.setLogger(nullptr);
    _logger = nullptr;
}

// Reports failure by returning false, not by throwing Poco exceptions; major and minor are
// meaningful only when it returns true.
bool FilterTmblCommon::configureController(int& major, int& minor)
{
    try
    {
        _pController->setRfChannel(0);
        _pController->setFrameMode(frameMode());
        _pController->setSyncMode(1);
        _pController->getFirmwareVersion(major, minor);
        return true;
    }
    catch (const Poco::Exception& error)
    {
        // The controller stays open but counts as not streaming.
        logBlockError(*this, "Radio controller not configured: " + error.displayText());
        _controllerFault = true;
        refreshPropertyAccess();
        return false;
    }
}

void FilterTmblCommon::readControllerInformation(int major, int minor)
{
    _controllerFirmware = std::to_string(major) + "." + std::to_string(minor);
    const int type = _pController->getHardwareType();
    if (type == 5)
    {
        // The width pads with zeros to six digits, so 0x1A2B becomes "001A2B".
        _controllerSerial = Poco::NumberFormatter::formatHex(_pController->getSerialNumber(), 6);
        _controllerHardware = "2.0 (ST)";
    }
    else if (type == 2)
        _controllerHardware = "1.0 (FTDI)";
}

void FilterTmblCommon::disconnect()
{
    if (_pController)
    {
        // An empty list is passed while the controller is still open. The stored _podSerials are
        // not cleared here, so the next connect can create the same pods again.
        createPods({});
        closeController();
        _controllerFault = false;
    }
    _podsChecked = false;
    refreshPropertyAccess();
}

void FilterTmblCommon::applySerialList(const std::vector<unsigned>& serials)
{
    _podSerials = serials;
    createPods(serials);
}

void FilterTmblCommon::setSerialList(const std::vector<unsigned>& serials)
{
    _pinSerials = serials;
    createPins(serials);
}

void FilterTmblCommon::parseSerialList(const std::string& text)
{
    const std::vector<unsigned> serials = parsePodSerials(text);
    // Checked before the lists change, so a refused text changes nothing.
    if (serials.size() > maxPods(_frequency))
        throw Poco::RangeException("Too many tmbls in the Network");
    applySerialList(serials);
    setSerialList(serials);
}

// Applies the change to every listed pod even when some fail, then throws once with all failures
// joined. IncompatibleOptionsException has to be caught before std::exception, its base, or a
// refused option would be reported as an unreachable pod.
void FilterTmblCommon::changeEveryPod(const std::function<void(Tidelink::TumbletRF&)>& change)
{
    std::string failures;
    for (unsigned serial : _podSerials)
    {
        try
        {
            change(*getPod(serial));
        }
        catch (const Poco::Util::IncompatibleOptionsException& error)
        {
            failures += podSerialEntry(serial) + " : " + error.what();
        }
        catch (const std::exception&)
        {
            failures += podSerialEntry(serial) + " : Could not reach tumblet";
        }
    }
    if (!failures.empty())
        throw Poco::IOException(failures);
}

void FilterTmblCommon::setPodLeds(bool on)
{
    changeEveryPod([on](Tidelink::TumbletRF& pod) { pod.setLedEnabled(on); });
}

void FilterTmblCommon::onPairing()
{
    if (!_pController)
        return;
    // Pairing reports nothing to the user: the serial text changes only on success.
    try
    {
        unsigned serial = 0;
        if (!_pController->waitPodSerialNumber(serial, kPairingSeconds))
            throw Poco::RuntimeException("Could not detect sensor serial");
        if (!isCompatiblePod(serial))
            throw Poco::DataException(
                "Type of serial number is not compatible with expected type of sensor");
        // Setting the text runs parseSerialList, so a serial already listed or one too many is
        // refused there and logged below. "12" plus 0x34 gives "12 34"; with an empty text,
        // trimming removes the leading space.
        _serial.set(Poco::trim(_serial.get() + " " + podSerialText(serial)));
    }
    catch (const Poco::Exception& error)
    {
        Core::Weft::log().information() << "[" << getName() << "] pairing: " << error.displayText();
    }
}

void FilterTmblCommon::applySensorOptions(unsigned /*serial*/) {}

// Transmission stays writable during streaming, otherwise it could not be switched off. Serials
// can also be edited while disconnected, but not while streaming, when the pods already hold their
// slots.
void FilterTmblCommon::updatePropertyAccess(bool connected, bool streaming, bool noPods)
{
    setWritable(_transmission, connected && !noPods);
    setWritable(_pairing, connected && !streaming);
    setWritable(_serial, !streaming);
}

void FilterTmblCommon::refreshPropertyAccess()
{
    updatePropertyAccess(_pController != nullptr, isStreaming(), _pinSerials.empty());
}

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
