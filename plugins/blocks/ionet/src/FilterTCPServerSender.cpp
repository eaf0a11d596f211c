#include "Weft/Blocks/IoNet/FilterTCPServerSender.h"

#include "Weft/Blocks/IoNet/OpenProtocol.h"
#include "Weft/Blocks/IoNet/TcpSockets.h"
#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Net/SocketAddress.h>

namespace Weft
{
namespace Blocks
{

FilterTCPServerSender::FilterTCPServerSender(const std::string& name)
    : Filter(name, true), _port("port", &properties()),
      _connectTimeout("connectTimeout", &properties()),
      _writeTimeout("writeTimeout", &properties()), _open("open", &properties()),
      _autoOpen("autoOpen", &properties()), _currentIp("currentIp", &properties()),
      _refreshIp("refreshIp", &properties()), _in("string", this)
{
    setRange(_port, 0, 65535, 1, 4999);
    setRange(_connectTimeout, 1, 10000, 1, 1000);
    setRange(_writeTimeout, 1, 1000, 1, 100);
    _open.set(false);
    _open.setIsSerializable(false);
    _autoOpen.set(false);
    _currentIp.setIsSerializable(false);
    _currentIp.setIsWritable(false);

    _connectTimeout.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterTCPServerSender::onConnectTimeout));
    _writeTimeout.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterTCPServerSender::onWriteTimeout));
    _open.setValidator(Core::ValueProperty<bool>::Validator(this, &FilterTCPServerSender::onOpen));
    _autoOpen.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterTCPServerSender::onAutoOpen));
    refreshCurrentIpOrLog(*this, _currentIp, "");
    _refreshIp.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterTCPServerSender::refreshCurrentIp));
    onConnectTimeout();
    onWriteTimeout();
}

FilterTCPServerSender::~FilterTCPServerSender()
{
    _open.set(false);
}

void FilterTCPServerSender::processData()
{
    if (!_pending)
    {
        if (!_in.updateData())
            return;
        _pending = _in.data(true);
    }
    if (!_open.get())
        return;
    if (!_client)
    {
        _client = acceptClient(*this, *_server, _acceptWait,
                               [this](Poco::Net::StreamSocket& client)
                               { client.setSendTimeout(_sendTimeout); });
        if (!_client)
            return;
    }
    sendPending();
}

void FilterTCPServerSender::sendPending()
{
    // A client that has left would take the value and lose it: the next one
    // gets it instead.
    if (!isEstablished(*_client))
    {
        dropClient();
        return;
    }
    const std::string value = std::move(*_pending);
    _pending.reset();
    if (value.empty())
        return;
    try
    {
        if (_client->sendBytes(value.data(), static_cast<int>(value.size())) < 1)
            dropClient();
    }
    catch (const Poco::Exception& e)
    {
        dropClient();
        logNetError(*this, e);
    }
}

void FilterTCPServerSender::dropClient()
{
    _client.reset();
}

void FilterTCPServerSender::onOpen(const bool& value)
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    dropClient();
    switchListening(value, _server, _port, [this] { refreshCurrentIp(); });
}

void FilterTCPServerSender::onAutoOpen()
{
    applyAutoOpen(_autoOpen, _open);
}

void FilterTCPServerSender::onConnectTimeout()
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    _acceptWait = Poco::Timespan(_connectTimeout.get() * Poco::Timespan::MILLISECONDS);
}

void FilterTCPServerSender::onWriteTimeout()
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    _sendTimeout = Poco::Timespan(_writeTimeout.get() * Poco::Timespan::MILLISECONDS);
}

void FilterTCPServerSender::refreshCurrentIp()
{
    Blocks::refreshCurrentIp(_currentIp, "");
}

} // namespace Blocks
} // namespace Weft
