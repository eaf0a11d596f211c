// The socket steps the TCP blocks share: listening on a local port,
// accepting a client, connecting to a server, and telling a live connection
// from a dead one.
#pragma once

#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Timespan.h>

#include <functional>
#include <memory>
#include <string>

namespace Weft
{
namespace Blocks
{

// The blocks' time-out properties are in milliseconds.
inline Poco::Timespan milliseconds(int value)
{
    return Poco::Timespan(value * Poco::Timespan::MILLISECONDS);
}

// Listens on port of every local IPv4 address with a backlog of 64. Address
// reuse lets a port with closed connections in TIME_WAIT be opened again at
// once; port reuse stays off, so a second listener on the port is refused.
std::unique_ptr<Poco::Net::ServerSocket> listenOn(int port);

// The open/close step of a server block: listens on port (read-only while
// listening, and refreshCurrentIp run) or stops listening.
void switchListening(bool open, std::unique_ptr<Poco::Net::ServerSocket>& server,
                     const Core::RangeProperty<int>& port,
                     const std::function<void()>& refreshCurrentIp);

// Connects to ip:port within connectTimeoutMs; the socket layer's error otherwise.
std::unique_ptr<Poco::Net::StreamSocket> connectTo(const std::string& ip, int port,
                                                   int connectTimeoutMs);

// Whether the connection is still established. The first send on a
// connection whose peer has closed succeeds on Linux and its bytes are lost,
// so a sender asks before each send.
bool isEstablished(const Poco::Net::StreamSocket& connection);

// The next client of server, waiting at most wait, with configure run on it;
// null when none came or accepting failed (logged with the block's name).
// Each client accepted is logged at information level: the servers accept any
// peer, and this leaves a trace of who was served.
std::unique_ptr<Poco::Net::StreamSocket>
acceptClient(const Core::Filter& block, Poco::Net::ServerSocket& server, const Poco::Timespan& wait,
             const std::function<void(Poco::Net::StreamSocket&)>& configure);

} // namespace Blocks
} // namespace Weft
