// Connects as a TCP client to "ip":"port" while "open" and outputs each chunk
// it receives as one text value; it never sends.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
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

class FilterTCPClientReceiver : public Core::Filter
{
public:
    explicit FilterTCPClientReceiver(const std::string& name);
    ~FilterTCPClientReceiver() override;

    WEFT_BLOCK_TYPE(FilterTCPClientReceiver)
    void processData() override;

    static constexpr int sBufferSize = 1024;

private:
    void onOpen(const bool& value);
    void onAutoOpen();
    void onReadTimeout();
    void refreshCurrentIp();
    // Under _mutex.
    void receiveChunk();

    Core::ValueProperty<std::string> _ip;
    Core::RangeProperty<int> _port;
    Core::RangeProperty<int> _connectTimeout;
    Core::RangeProperty<int> _readTimeout;
    Core::RangeProperty<int> _readBufferSize;
    Core::ValueProperty<bool> _open;
    Core::ValueProperty<bool> _autoOpen;
    Core::ValueProperty<std::string> _currentIp;
    Core::OutputPin<std::string> _out;

    // Taken by the pass, the "open" validator and the "readTimeout" callback.
    std::mutex _mutex;
    // Guarded by _mutex: present while connected; gone once the peer closed,
    // until the next pass turns "open" off.
    std::unique_ptr<Poco::Net::StreamSocket> _connection;
    char _buffer[sBufferSize];
};

} // namespace Blocks
} // namespace Weft
