// Listens on a local TCP port while "open", serves one client at a time and
// sends it each input text as raw bytes.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Timespan.h>

#include <memory>
#include <optional>
#include <string>

namespace Weft
{
namespace Blocks
{

// The hooks take a disabler lock on the block's own synchronizer, so the
// sockets and spans change only between passes; the pass takes no lock.
class FilterTCPServerSender : public Core::Filter
{
public:
    explicit FilterTCPServerSender(const std::string& name);
    ~FilterTCPServerSender() override;

    WEFT_BLOCK_TYPE(FilterTCPServerSender)
    void processData() override;

private:
    void onOpen(const bool& value);
    void onAutoOpen();
    void onConnectTimeout();
    void onWriteTimeout();
    void refreshCurrentIp();
    void sendPending();
    void dropClient();

    Core::RangeProperty<int> _port;
    Core::RangeProperty<int> _connectTimeout;
    Core::RangeProperty<int> _writeTimeout;
    Core::ValueProperty<bool> _open;
    Core::ValueProperty<bool> _autoOpen;
    Core::ValueProperty<std::string> _currentIp;
    Core::CommandProperty _refreshIp;
    Core::InputPin<std::string> _in;

    std::unique_ptr<Poco::Net::ServerSocket> _server; // present while open
    std::unique_ptr<Poco::Net::StreamSocket> _client; // present while serving
    // Taken from the input and not sent yet; no further value is taken meanwhile.
    std::optional<std::string> _pending;
    Poco::Timespan _acceptWait;
    Poco::Timespan _sendTimeout;
};

} // namespace Blocks
} // namespace Weft
