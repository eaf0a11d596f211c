#include "Weft/Blocks/IoNet/FilterTCPSender.h"

#include "Weft/Blocks/IoNet/AddressRules.h"
#include "Weft/Blocks/IoNet/OpenProtocol.h"
#include "Weft/Blocks/IoNet/TcpSockets.h"
#include "Weft/Blocks/PropertyRange.h"

#include <Poco/Timespan.h>

namespace Weft
{
namespace Blocks
{

FilterTCPSender::FilterTCPSender(const std::string& name)
    : Filter(name, true), _ip("ip", &properties()), _port("port", &properties()),
      _connectTimeout("connectTimeout", &properties()),
      _writeTimeout("writeTimeout", &properties()), _open("open", &properties()),
      _autoReconnect("autoReconnect", &properties()), _autoOpen("autoOpen", &properties()),
      _currentIp("currentIp", &properties()), _in("string", this)
{
    _ip.set("127.0.0.1");
    setRange(_port, 0, 65535, 1, 4999);
    setRange(_connectTimeout, 1, 10000, 1, 1000);
    setRange(_writeTimeout, 1, 1000, 1, 100);
    _open.set(false);
    _open.setIsSerializable(false);
    _autoReconnect.set(true);
    _autoOpen.set(false);
    _currentIp.setIsSerializable(false);
    _currentIp.setIsWritable(false);

    _ip.setValidator(Core::ValueProperty<std::string>::Validator(&validateIpAddress));
    _writeTimeout.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterTCPSender::onWriteTimeoutChanged));
    _open.setValidator(Core::ValueProperty<bool>::Validator(this, &FilterTCPSender::onOpenChange));
    _autoOpen.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterTCPSender::onAutoOpenChanged));
    refreshCurrentIp(_currentIp, "0.0.0.0");
}

FilterTCPSender::~FilterTCPSender()
{
    _open.set(false);
}

void FilterTCPSender::processData()
{
    if (!_in.updateData())
        return;
    std::string bytes;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        // Kept until the block connects.
        if (!_connection)
            return;
        bytes = _in.data(true);
        if (bytes.empty() || sendLocked(bytes))
            return;
    }
    // The validator takes the mutex itself.
    _open.set(false);
    if (!_autoReconnect.get())
        return;
    try
    {
        _open.set(true);
        std::lock_guard<std::mutex> lock(_mutex);
        if (_connection)
            sendLocked(bytes);
    }
    catch (const Poco::Exception&)
    {
        // The value is lost; "open" stays false until set again.
    }
}

bool FilterTCPSender::sendLocked(const std::string& bytes)
{
    if (!isEstablished(*_connection))
        return false;
    try
    {
        return _connection->sendBytes(bytes.data(), static_cast<int>(bytes.size())) > 0;
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
}

void FilterTCPSender::onWriteTimeoutChanged()
{
    const int value = _writeTimeout.get();
    std::lock_guard<std::mutex> lock(_mutex);
    if (_connection)
        _connection->setSendTimeout(milliseconds(value));
}

void FilterTCPSender::onOpenChange(const bool& open)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!open)
    {
        if (_connection)
        {
            _connection.reset();
            setEndpointWritable(true, _ip, _port, _connectTimeout);
        }
        return;
    }
    if (_connection)
        return;
    openEndpoint(
        [this]
        {
            auto connection = connectTo(_ip.get(), _port.get(), _connectTimeout.get());
            connection->shutdownReceive();
            connection->setSendTimeout(milliseconds(_writeTimeout.get()));
            _connection = std::move(connection);
        },
        _port, _ip, _connectTimeout);
}

void FilterTCPSender::onAutoOpenChanged()
{
    applyAutoOpen(_autoOpen, _open);
}

} // namespace Blocks
} // namespace Weft
