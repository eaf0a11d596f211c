// Connects as a TCP client while "open" and sends each input text as raw
// bytes; after a failed send it can reconnect and send the value once more.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Net/StreamSocket.h>

#include <memory>
#include <mutex>
#include <string>

namespace Weft
{
namespace Blocks
{

class FilterTCPSender : public Core::Filter
{
public:
    explicit FilterTCPSender(const std::string& name);
    ~FilterTCPSender() override;

    WEFT_BLOCK_TYPE(FilterTCPSender)
    void processData() override;

private:
    void onWriteTimeoutChanged();
    void onOpenChange(const bool& open);
    void onAutoOpenChanged();
    // Under _mutex: whether the connection took the bytes. A connection the
    // peer has left counts as one that took nothing.
    bool sendLocked(const std::string& bytes);

    Core::ValueProperty<std::string> _ip;
    Core::RangeProperty<int> _port;
    Core::RangeProperty<int> _connectTimeout;
    Core::RangeProperty<int> _writeTimeout;
    Core::ValueProperty<bool> _open;
    Core::ValueProperty<bool> _autoReconnect;
    Core::ValueProperty<bool> _autoOpen;
    Core::ValueProperty<std::string> _currentIp;
    Core::InputPin<std::string> _in;

    // Taken by the pass (released before a reconnect), the "open" validator
    // and the "writeTimeout" callback.
    std::mutex _mutex;
    // Guarded by _mutex: present exactly while connected.
    std::unique_ptr<Poco::Net::StreamSocket> _connection;
};

} // namespace Blocks
} // namespace Weft
