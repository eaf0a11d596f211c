#include "Weft/Blocks/IoNet/FilterTCPReceiver.h"

#include "Weft/Blocks/IoNet/OpenProtocol.h"
#include "Weft/Blocks/IoNet/TcpSockets.h"
#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Net/SocketAddress.h>

namespace Weft
{
namespace Blocks
{

FilterTCPReceiver::FilterTCPReceiver(const std::string& name)
    : Filter(name, true), _port("port", &properties()),
      _connectTimeout("connectTimeout", &properties()), _readTimeout("readTimeout", &properties()),
      _readBufferSize("readBufferSize", &properties()), _open("open", &properties()),
      _autoOpen("autoOpen", &properties()), _currentIp("currentIp", &properties()),
      _refreshIp("refreshIp", &properties()), _out("string", this)
{
    setRange(_port, 0, 65535, 1, 4999);
    setRange(_connectTimeout, 1, 1000, 1, 100);
    setRange(_readTimeout, 1, 10000, 1, 1000);
    setRange(_readBufferSize, 1, sBufferSize, 1, sBufferSize);
    _open.set(false);
    _open.setIsSerializable(false);
    _autoOpen.set(false);
    _currentIp.setIsSerializable(false);
    _currentIp.setIsWritable(false);
    onConnectTimeoutChanged();
    onReadTimeoutChanged();

    _connectTimeout.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterTCPReceiver::onConnectTimeoutChanged));
    _readTimeout.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterTCPReceiver::onReadTimeoutChanged));
    _open.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterTCPReceiver::onOpenChange));
    _autoOpen.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterTCPReceiver::onAutoOpenChanged));
    _refreshIp.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterTCPReceiver::refreshCurrentIp));
    refreshCurrentIpOrLog(*this, _currentIp, "");
}

FilterTCPReceiver::~FilterTCPReceiver()
{
    _open.set(false);
}

void FilterTCPReceiver::processData()
{
    if (!_server)
        return;
    const int size = _readBufferSize.get();
    bool connectingPass = false;
    if (!_connection)
    {
        _connection = acceptClient(*this, *_server, _acceptWait,
                                   [this](Poco::Net::StreamSocket& client)
                                   { client.setReceiveTimeout(_receiveTimeout); });
        if (!_connection)
            return;
        connectingPass = true;
    }
    int received = 0;
    try
    {
        received = _connection->receiveBytes(_buffer, size);
    }
    catch (const Poco::Exception& e)
    {
        // A silent client gives its place to the next one.
        _connection.reset();
        logNetError(*this, e);
        return;
    }
    if (received > 0)
    {
        _out.data().assign(_buffer, static_cast<std::size_t>(received));
        _out.flush();
    }
    else if (!connectingPass)
        _connection.reset();
}

void FilterTCPReceiver::onConnectTimeoutChanged()
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    _acceptWait = Poco::Timespan(_connectTimeout.get() * Poco::Timespan::MILLISECONDS);
}

void FilterTCPReceiver::onReadTimeoutChanged()
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    _receiveTimeout = Poco::Timespan(_readTimeout.get() * Poco::Timespan::MILLISECONDS);
}

void FilterTCPReceiver::onOpenChange(const bool& open)
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    _connection.reset();
    switchListening(open, _server, _port, [this] { refreshCurrentIp(); });
}

void FilterTCPReceiver::onAutoOpenChanged()
{
    applyAutoOpen(_autoOpen, _open);
}

void FilterTCPReceiver::refreshCurrentIp()
{
    Blocks::refreshCurrentIp(_currentIp, "");
}

} // namespace Blocks
} // namespace Weft
