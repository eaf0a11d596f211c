#include "Weft/Blocks/IoNet/FilterUDPReceiver.h"

#include "Weft/Blocks/IoNet/OpenProtocol.h"
#include "Weft/Blocks/PropertyRange.h"

#include <Poco/Net/NetException.h>
#include <Poco/Net/SocketAddress.h>

namespace Weft
{
namespace Blocks
{

FilterUDPReceiver::FilterUDPReceiver(const std::string& name)
    : Filter(name, true), _out("string", this), _port("port", &properties()),
      _timeout("timeout", &properties()), _open("open", &properties()),
      _autoOpen("autoOpen", &properties()), _currentIp("currentIp", &properties()),
      _refreshIp("refreshIp", &properties())
{
    setRange(_port, 0, 65535, 1, 4999);
    setRange(_timeout, 1, 1000, 1, 100);
    _pollTime = Poco::Timespan(100 * Poco::Timespan::MILLISECONDS);
    _open.set(false);
    _open.setIsSerializable(false);
    _autoOpen.set(false);
    _currentIp.setIsSerializable(false);
    _currentIp.setIsWritable(false);

    _timeout.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterUDPReceiver::onTimeoutChanged));
    _open.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterUDPReceiver::onOpenChange));
    _autoOpen.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterUDPReceiver::onAutoOpenChanged));
    _refreshIp.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterUDPReceiver::refreshCurrentIp));
    refreshCurrentIpOrLog(*this, _currentIp, "");
}

FilterUDPReceiver::~FilterUDPReceiver()
{
    _open.set(false);
}

void FilterUDPReceiver::processData()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_socket || !_socket->poll(_pollTime, Poco::Net::Socket::SELECT_READ))
        return;
    int received = 0;
    try
    {
        received = _socket->receiveBytes(_buffer, sBufferSize);
    }
    catch (const Poco::Exception&)
    {
        // A datagram the system refuses to deliver is dropped; the next one counts.
        return;
    }
    _out.data().assign(_buffer, static_cast<std::size_t>(received));
    _out.flush();
}

void FilterUDPReceiver::onTimeoutChanged()
{
    const int milliseconds = _timeout.get();
    std::lock_guard<std::mutex> lock(_mutex);
    _pollTime = Poco::Timespan(milliseconds * Poco::Timespan::MILLISECONDS);
}

void FilterUDPReceiver::onOpenChange(const bool& open)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!open)
    {
        if (_socket)
        {
            _socket.reset();
            setEndpointWritable(true, _port);
        }
        return;
    }
    if (_socket)
        return;
    try
    {
        auto socket = std::make_unique<Poco::Net::DatagramSocket>(Poco::Net::SocketAddress::IPv4);
        // No address or port reuse: another program could share the port and
        // take the datagrams.
        socket->bind(Poco::Net::SocketAddress("0.0.0.0", static_cast<Poco::UInt16>(_port.get())),
                     false, false);
        _socket = std::move(socket);
    }
    catch (const Poco::Exception& e)
    {
        // The socket layer's error travels along as the nested cause.
        throw Poco::Net::NetException("Unable to bind address", e);
    }
    try
    {
        refreshCurrentIp();
    }
    catch (...)
    {
        // "open" stays false, so no socket may stay bound.
        _socket.reset();
        throw;
    }
    setEndpointWritable(false, _port);
}

void FilterUDPReceiver::onAutoOpenChanged()
{
    applyAutoOpen(_autoOpen, _open);
}

void FilterUDPReceiver::refreshCurrentIp()
{
    Blocks::refreshCurrentIp(_currentIp, "");
}

} // namespace Blocks
} // namespace Weft
