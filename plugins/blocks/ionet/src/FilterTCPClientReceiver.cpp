/*
 * Receives over a TCP client connection, at most one chunk per pass, and sleeps briefly in passes
 * without a connection. Connecting and closing happen in the validator of "open", which takes
 * _mutex, so that mutex must be free whenever "open" is set. When the peer closes, one pass drops
 * the socket and the next sets "open" to false, which makes the endpoint properties writable
 * again.
 */
#include "Weft/Blocks/IoNet/FilterTCPClientReceiver.h"

#include "Weft/Blocks/IoNet/AddressRules.h"
#include "Weft/Blocks/IoNet/OpenProtocol.h"
#include "Weft/Blocks/IoNet/TcpSockets.h"
#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Core/TimeSource.h"

#include <Poco/Timespan.h>

namespace Weft
{
namespace Blocks
{

namespace
{
const std::int64_t sIdleWaitMs = 10;
} // namespace

FilterTCPClientReceiver::FilterTCPClientReceiver(const std::string& name)
    : Filter(name, true), _ip("ip", &properties()), _port("port", &properties()),
      _connectTimeout("connectTimeout", &properties()), _readTimeout("readTimeout", &properties()),
      _readBufferSize("readBufferSize", &properties()), _open("open", &properties()),
      _autoOpen("autoOpen", &properties()), _currentIp("currentIp", &properties()),
      _out("string", this)
{
    _ip.set("127.0.0.1");
    setRange(_port, 0, 65535, 1, 4999);
    setRange(_connectTimeout, 1, 1000, 1, 100);
    setRange(_readTimeout, 1, 10000, 1, 1000);
    setRange(_readBufferSize, 1, sBufferSize, 1, sBufferSize);
    _open.set(false);
    _open.setIsSerializable(false);
    _autoOpen.set(false);
    _currentIp.setIsSerializable(false);
    _currentIp.setIsWritable(false);

    // The hooks are installed after the defaults, so setting those does not run them.
    _ip.setValidator(Core::ValueProperty<std::string>::Validator(&validateIpAddress));
    _readTimeout.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterTCPClientReceiver::onReadTimeout));
    _open.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterTCPClientReceiver::onOpen));
    _autoOpen.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterTCPClientReceiver::onAutoOpen));
    refreshCurrentIpOrLog(*this, _currentIp, "");
}

FilterTCPClientReceiver::~FilterTCPClientReceiver()
{
    _open.set(false);
}

void FilterTCPClientReceiver::processData()
{
    bool peerGone = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        peerGone = !_connection && _open.get();
    }
    // The validator takes the mutex itself.
    if (peerGone)
        _open.set(false);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_connection)
        {
            receiveChunk();
            return;
        }
    }
    // Not connected: wait a little rather than spin the worker.
    Core::TimeSource::current().sleepMs(sIdleWaitMs, getManager());
}

void FilterTCPClientReceiver::receiveChunk()
{
    // The property's range ends at sBufferSize, so a read cannot overrun _buffer.
    const int size = _readBufferSize.get();
    int received = 0;
    try
    {
        // Waits up to "readTimeout" with _mutex held; closing the block or changing that time-out
        // waits until this returns.
        received = _connection->receiveBytes(_buffer, size);
    }
    catch (const Poco::TimeoutException&)
    {
        // Silence from the peer is no error: nothing is output and the connection stays.
        return;
    }
    catch (const Poco::Exception& e)
    {
        logNetError(*this, e);
        return;
    }
    if (received <= 0)
    {
        // The peer closed; the next pass turns "open" off.
        _connection.reset();
        return;
    }
    // Chunks are not messages: with a size of 1024, 1500 bytes sent at once arrive as at least two
    // values. The explicit length keeps zero bytes in the text.
    _out.data().assign(_buffer, static_cast<std::size_t>(received));
    _out.flush();
}

void FilterTCPClientReceiver::onOpen(const bool& value)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!value)
    {
        _connection.reset();
        setEndpointWritable(true, _ip, _port, _connectTimeout);
        return;
    }
    // Setting "open" to true again keeps the existing connection.
    if (_connection)
        return;
    openEndpoint(
        [this]
        {
            auto connection = connectTo(_ip.get(), _port.get(), _connectTimeout.get());
            // Closes only the sending direction; receiving goes on.
            connection->shutdownSend();
            connection->setReceiveTimeout(milliseconds(_readTimeout.get()));
            // Stored last, so a step that throws leaves no half-configured connection behind.
            _connection = std::move(connection);
        },
        _port, _ip, _connectTimeout);
}

void FilterTCPClientReceiver::onAutoOpen()
{
    applyAutoOpen(_autoOpen, _open);
}

void FilterTCPClientReceiver::onReadTimeout()
{
    const int value = _readTimeout.get();
    // Without a connection there is nothing to update, as onOpen reads the property when it
    // connects.
    std::lock_guard<std::mutex> lock(_mutex);
    if (_connection)
        _connection->setReceiveTimeout(milliseconds(value));
}

void FilterTCPClientReceiver::refreshCurrentIp()
{
    // The qualifier is needed: the member of the same name hides the shared function.
    Blocks::refreshCurrentIp(_currentIp, "");
}

} // namespace Blocks
} // namespace Weft
