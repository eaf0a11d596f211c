// Sends each non-empty input text as one datagram to "ip" and "port", or as
// an IPv4 broadcast, while "open".
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <memory>
#include <mutex>
#include <string>

namespace Weft
{
namespace Blocks
{

class FilterUDPSender : public Core::Filter
{
public:
    explicit FilterUDPSender(const std::string& name);
    ~FilterUDPSender() override;

    WEFT_BLOCK_TYPE(FilterUDPSender)
    void processData() override;

private:
    void onBroadcastChanged();
    void onOpenChange(const bool& open);
    void onAutoOpenChanged();
    void refreshCurrentIp();

    Core::InputPin<std::string> _in;
    Core::ValueProperty<std::string> _ip;
    Core::RangeProperty<int> _port;
    Core::ValueProperty<bool> _broadcast;
    Core::ValueProperty<bool> _open;
    Core::ValueProperty<bool> _autoOpen;
    Core::ValueProperty<std::string> _currentIp;

    std::mutex _mutex;
    // Guarded by _mutex; both present exactly while open. The socket is made
    // for the destination's address family.
    std::unique_ptr<Poco::Net::DatagramSocket> _socket;
    std::unique_ptr<Poco::Net::SocketAddress> _destination;
};

} // namespace Blocks
} // namespace Weft
