// Binds a local UDP port while "open" and outputs the payload of each
// datagram, one per pass, as one text value.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Timespan.h>

#include <memory>
#include <mutex>
#include <string>

namespace Weft
{
namespace Blocks
{

class FilterUDPReceiver : public Core::Filter
{
public:
    explicit FilterUDPReceiver(const std::string& name);
    ~FilterUDPReceiver() override;

    WEFT_BLOCK_TYPE(FilterUDPReceiver)
    void processData() override;

    static constexpr int sBufferSize = 1024;

private:
    void onTimeoutChanged();
    void onOpenChange(const bool& open);
    void onAutoOpenChanged();
    void refreshCurrentIp();

    Core::OutputPin<std::string> _out;
    Core::RangeProperty<int> _port;
    Core::RangeProperty<int> _timeout;
    Core::ValueProperty<bool> _open;
    Core::ValueProperty<bool> _autoOpen;
    Core::ValueProperty<std::string> _currentIp;
    Core::CommandProperty _refreshIp;

    std::mutex _mutex;
    // Guarded by _mutex: present exactly while open.
    std::unique_ptr<Poco::Net::DatagramSocket> _socket;
    // Guarded by _mutex: the wait for a datagram.
    Poco::Timespan _pollTime;
    char _buffer[sBufferSize];
};

} // namespace Blocks
} // namespace Weft
