#include "Weft/Blocks/IoNet/FilterUDPSender.h"

#include "Weft/Blocks/IoNet/AddressRules.h"
#include "Weft/Blocks/IoNet/OpenProtocol.h"
#include "Weft/Blocks/PropertyRange.h"

namespace Weft
{
namespace Blocks
{

namespace
{
const char* const sBroadcastAddress = "255.255.255.255";
const char* const sNoAddress = "0.0.0.0";
} // namespace

FilterUDPSender::FilterUDPSender(const std::string& name)
    : Filter(name, true), _in("string", this), _ip("ip", &properties()),
      _port("port", &properties()), _broadcast("broadcast", &properties()),
      _open("open", &properties()), _autoOpen("autoOpen", &properties()),
      _currentIp("currentIp", &properties())
{
    _ip.set("127.0.0.1");
    setRange(_port, 0, 65535, 1, 4999);
    _broadcast.set(false);
    _open.set(false);
    _open.setIsSerializable(false);
    _autoOpen.set(false);
    _currentIp.setIsSerializable(false);
    _currentIp.setIsWritable(false);

    _ip.setValidator(Core::ValueProperty<std::string>::Validator(&validateIpAddress));
    _broadcast.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterUDPSender::onBroadcastChanged));
    _open.setValidator(Core::ValueProperty<bool>::Validator(this, &FilterUDPSender::onOpenChange));
    _autoOpen.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterUDPSender::onAutoOpenChanged));
    refreshCurrentIp();
}

FilterUDPSender::~FilterUDPSender()
{
    _open.set(false);
}

void FilterUDPSender::processData()
{
    if (!_in.updateData())
        return;
    std::lock_guard<std::mutex> lock(_mutex);
    // Kept until the block opens: it is the first value sent then.
    if (!_destination)
        return;
    const std::string& value = _in.data(true);
    if (value.empty())
        return;
    try
    {
        _socket->sendTo(value.data(), static_cast<int>(value.size()), *_destination);
    }
    catch (const Poco::Exception& e)
    {
        // The value is dropped; the flow goes on with the next one.
        logNetError(*this, e);
    }
}

void FilterUDPSender::onBroadcastChanged()
{
    setEndpointWritable(!_broadcast.get(), _ip);
}

void FilterUDPSender::onOpenChange(const bool& open)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!open)
    {
        _destination.reset();
        _socket.reset();
        const bool broadcast = _broadcast.get();
        setEndpointWritable(true, _port, _broadcast);
        setEndpointWritable(!broadcast, _ip);
        return;
    }
    if (_destination)
        return;
    const bool broadcast = _broadcast.get();
    auto destination = std::make_unique<Poco::Net::SocketAddress>(
        broadcast ? std::string(sBroadcastAddress) : _ip.get(),
        static_cast<Poco::UInt16>(_port.get()));
    auto socket = std::make_unique<Poco::Net::DatagramSocket>(destination->family());
    socket->setBroadcast(broadcast);
    refreshCurrentIp();
    _socket = std::move(socket);
    _destination = std::move(destination);
    setEndpointWritable(false, _port, _ip, _broadcast);
}

void FilterUDPSender::onAutoOpenChanged()
{
    applyAutoOpen(_autoOpen, _open);
}

void FilterUDPSender::refreshCurrentIp()
{
    Blocks::refreshCurrentIp(_currentIp, sNoAddress);
}

} // namespace Blocks
} // namespace Weft
