// A TCP server while "open": serves one client at a time and outputs what it
// sends, at most "readBufferSize" bytes per pass.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Timespan.h>

#include <memory>
#include <string>

namespace Weft
{
namespace Blocks
{

// The hooks take a disabler lock on the block's own synchronizer, so the
// sockets and spans change only between passes; the pass takes no lock.
class FilterTCPReceiver : public Core::Filter
{
public:
    explicit FilterTCPReceiver(const std::string& name);
    ~FilterTCPReceiver() override;

    WEFT_BLOCK_TYPE(FilterTCPReceiver)
    void processData() override;

    static constexpr int sBufferSize = 1024;

private:
    void onConnectTimeoutChanged();
    void onReadTimeoutChanged();
    void onOpenChange(const bool& open);
    void onAutoOpenChanged();
    void refreshCurrentIp();

    Core::RangeProperty<int> _port;
    Core::RangeProperty<int> _connectTimeout;
    Core::RangeProperty<int> _readTimeout;
    Core::RangeProperty<int> _readBufferSize;
    Core::ValueProperty<bool> _open;
    Core::ValueProperty<bool> _autoOpen;
    Core::ValueProperty<std::string> _currentIp;
    Core::CommandProperty _refreshIp;
    Core::OutputPin<std::string> _out;

    std::unique_ptr<Poco::Net::ServerSocket> _server;     // present while listening
    std::unique_ptr<Poco::Net::StreamSocket> _connection; // present while connected
    Poco::Timespan _acceptWait;
    Poco::Timespan _receiveTimeout;
    char _buffer[sBufferSize];
};

} // namespace Blocks
} // namespace Weft
