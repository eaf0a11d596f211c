#include "Weft/Blocks/Bluetooth/FilterTMBLVKTNRPLz.h"

#include "Tidelink/ProtocolLogger.h"
#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/Bluetooth/BtPortOpener.h"
#include "Weft/Blocks/PodBlocks/FilterTMBLBase.h"
#include "Weft/Blocks/PodBlocks/FilterTmblCommon.h"
#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Channel.h>
#include <Poco/Exception.h>
#include <Poco/Logger.h>
#include <Poco/Util/OptionException.h>

#include <cstring>

namespace Weft
{
namespace Blocks
{
namespace Bluetooth
{
namespace
{

constexpr int kVktnrplzTimeout = 200;
constexpr int kCounterMax = 65535;

unsigned char byteAt(const std::string& payload, std::size_t at)
{
    return static_cast<unsigned char>(payload[at]);
}

void putTag(std::string& record, int field, int sizeCode)
{
    record += static_cast<char>(field << 4 | sizeCode);
}

void putLittle(std::string& record, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        record += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string vktnrplzRecord(const std::string& payload, int frequency, unsigned count,
                           double batteryPercent)
{
    std::string record;
    record.reserve(51);
    putTag(record, 0, 5);
    putLittle(record, static_cast<std::uint16_t>(frequency), 2);
    putTag(record, 1, 9);
    putLittle(record, count, 4);
    // W1..W9 copied byte for byte: the big-endian pair goes low byte first.
    for (int word = 0; word < 9; ++word)
    {
        putTag(record, 2 + word, 5);
        const std::size_t at = 3 + 2 * static_cast<std::size_t>(word);
        record += payload[at + 1];
        record += payload[at];
    }
    std::uint32_t wide = static_cast<std::uint32_t>(byteAt(payload, 21)) << 16 |
                         static_cast<std::uint32_t>(byteAt(payload, 22)) << 8 | byteAt(payload, 23);
    if (wide & 0x800000)
        wide |= 0xFF000000u;
    putTag(record, 11, 9);
    putLittle(record, wide, 4);
    putTag(record, 12, 1);
    record += static_cast<char>(byteAt(payload, 28) & 1);
    putTag(record, 13, 0xD);
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof batteryPercent, "an IEEE 754 double");
    std::memcpy(&bits, &batteryPercent, sizeof bits);
    putLittle(record, bits, 8);
    return record;
}

FilterTMBLVKTNRPLz::FilterTMBLVKTNRPLz(const std::string& name)
    : Filter(name, true), _data("data", this), _frameCounter(kCounterMax, 0.0),
      _connect("Connect", &properties()), _tx("Tx", &properties()), _port("Port", &properties()),
      _frequency("Frequency", &properties()), _led("Led", &properties()),
      _autoPowerOff("AutoPower Off", &properties()), _logFile("LogFile", &properties()),
      _firmware("Tmbl FW", &properties())
{
    _connect.set(false);
    _connect.setIsSerializable(false);
    _tx.set(false);
    _tx.setIsSerializable(false);
    _port.set("");
    setRange(_frequency, 25, 200, 25, 200);
    _led.set(true);
    for (const char* choice : {"disabled", "1 minute", "30 minutes", "60 minutes"})
        _autoPowerOff.addChoice(choice);
    _autoPowerOff.set(1);
    _logFile.setFilter("*");
    _logFile.setExpandVariables(true);
    _logFile.set(PodBlocks::initialProtocolLogFile());
    _firmware.set("");
    _firmware.setIsSerializable(false);
    _firmware.setIsWritable(false);
    _connect.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterTMBLVKTNRPLz::onConnect));
    _tx.setValidator(Core::ValueProperty<bool>::Validator(this, &FilterTMBLVKTNRPLz::onTx));
    _led.setValidator(Core::ValueProperty<bool>::Validator(this, &FilterTMBLVKTNRPLz::onLed));
    _autoPowerOff.setValidator(
        Core::ValueProperty<unsigned>::Validator(this, &FilterTMBLVKTNRPLz::onAutoPowerOff));
    refreshPropertyAccess();
}

FilterTMBLVKTNRPLz::~FilterTMBLVKTNRPLz()
{
    try
    {
        _connect.set(false);
    }
    catch (const std::exception& error)
    {
        logBlockError(*this, std::string("closing the pod: ") + error.what());
    }
    closePort();
}

bool FilterTMBLVKTNRPLz::isConnected() const
{
    return _pod && _protocol.getChannel();
}

bool FilterTMBLVKTNRPLz::isStreaming() const
{
    return isConnected() && _pod->getState() == 1;
}

void FilterTMBLVKTNRPLz::onConnect(const bool& value)
{
    if (value)
    {
        connect();
        return;
    }
    if (_tx.get())
    {
        try
        {
            PodBlocks::forceSet(_tx, false);
        }
        catch (const Poco::Exception& error)
        {
            // A pod out of reach cannot be told to stop; its port is let go all the same.
            logBlockError(*this, error.displayText());
            closePort();
            PodBlocks::forceSet(_tx, false);
        }
    }
    closePort();
    refreshPropertyAccess();
}

void FilterTMBLVKTNRPLz::connect()
{
    if (_pod)
        return;
    openPort();
    try
    {
        _pod.reset(new Tidelink::TumbletVKTNRPLz(_protocol));
        int major = 0;
        int minor = 0;
        _pod->getFirmwareVersion(major, minor);
        PodBlocks::forceSet(_firmware, std::to_string(major) + "." + std::to_string(minor));
    }
    catch (...)
    {
        closePort();
        refreshPropertyAccess();
        throw Poco::IOException("Could not connect to Tumblet");
    }
    refreshPropertyAccess();
    if (_firstConnection)
    {
        _led.set(true);
        _autoPowerOff.set(1);
        _firstConnection = false;
    }
}

void FilterTMBLVKTNRPLz::openPort()
{
    const std::string port = _port.get();
    try
    {
        Poco::AutoPtr<Poco::DeviceIO::Serial::SerialConfig> config =
            podPortConfig(port, kVktnrplzTimeout);
        _protocol.setChannel(BtPortOpener::open(*config));
        // A logger of its own per connection, and none without a file: the
        // name registry refuses a name twice, and an empty path cannot be written.
        const std::string logFile = _logFile.get();
        if (!logFile.empty())
        {
            _logger = Tidelink::createLogger(logFile);
            _protocol.setLogger(_logger);
            // A log that cannot be written fails the connection now.
            _logger->getChannel()->open();
        }
    }
    catch (...)
    {
        closePort();
        throw Poco::IOException("Could not open port : " + port);
    }
}

void FilterTMBLVKTNRPLz::closePort() noexcept
{
    _pod.reset();
    _protocol.setChannel(nullptr);
    _protocol.setLogger(nullptr);
    if (_logger)
        Tidelink::destroyLogger(_logger);
    _logger = nullptr;
}

void FilterTMBLVKTNRPLz::onTx(const bool& value)
{
    if (value)
        startTx();
    else
        stopTx();
}

void FilterTMBLVKTNRPLz::startTx()
{
    if (!_pod || _pod->getState() != 0)
        return;
    try
    {
        const int frequency = _frequency.get();
        _pod->setFrequency(static_cast<unsigned>(frequency));
        _pod->setTdmaSlot(0);
        _pod->setState(1);
        _frameCounter.reset();
        _batteryWindow.reset(frequency / 5);
        refreshPropertyAccess();
    }
    catch (...)
    {
        refreshPropertyAccess();
        throw;
    }
}

void FilterTMBLVKTNRPLz::stopTx()
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    if (!_pod || _pod->getState() != 1)
        return;
    try
    {
        _pod->setState(0);
    }
    catch (...)
    {
        throw Poco::IOException("Could not stop tx");
    }
    refreshPropertyAccess();
}

void FilterTMBLVKTNRPLz::onLed(const bool& value)
{
    if (!_pod)
        return;
    try
    {
        _pod->setLedEnabled(value);
    }
    catch (const Poco::Util::IncompatibleOptionsException& error)
    {
        throw Poco::IOException(error.message());
    }
    catch (...)
    {
        throw Poco::IOException("Could not reach tumblet.");
    }
}

void FilterTMBLVKTNRPLz::onAutoPowerOff(const unsigned& index)
{
    if (!_pod)
        return;
    try
    {
        _pod->setAutoPower(static_cast<int>(index));
    }
    catch (const Poco::Util::IncompatibleOptionsException& error)
    {
        throw Poco::IOException(error.message());
    }
    catch (...)
    {
        throw Poco::IOException("Could not reach tumblet.");
    }
}

void FilterTMBLVKTNRPLz::refreshPropertyAccess()
{
    const bool connected = isConnected();
    const bool streaming = isStreaming();
    PodBlocks::setWritable(_tx, connected);
    PodBlocks::setWritable(_port, !streaming);
    PodBlocks::setWritable(_frequency, !streaming);
    PodBlocks::setWritable(_led, connected && !streaming);
    PodBlocks::setWritable(_autoPowerOff, connected && !streaming);
    PodBlocks::setWritable(_logFile, !connected);
    if (!connected && !_firmware.get().empty())
        PodBlocks::forceSet(_firmware, std::string());
}

void FilterTMBLVKTNRPLz::processData()
{
    if (!_pod || _pod->getState() != 1)
        return;
    std::string payload;
    if (_pod->readFrame(payload))
        publishFrame(payload);
}

void FilterTMBLVKTNRPLz::publishFrame(const std::string& payload)
{
    if (payload.size() < static_cast<std::size_t>(Tidelink::TumbletVKTNRPLz::kPayloadSize))
        return;
    if (!_frameCounter.update(byteAt(payload, 1) << 8 | byteAt(payload, 2)))
        return;
    const int code = byteAt(payload, 28) >> 1 & 0x07;
    _batteryWindow.add((code + 1) * 12.5);
    const int frequency = _frequency.unsafeGet();
    const long long count = _frameCounter.frameNumber();
    _data.data() =
        vktnrplzRecord(payload, frequency, static_cast<unsigned>(count), _batteryWindow.mean());
    _data.flush(static_cast<double>(count) / frequency);
}

} // namespace Bluetooth
} // namespace Blocks
} // namespace Weft
