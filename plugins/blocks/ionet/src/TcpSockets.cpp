#include "Weft/Blocks/IoNet/TcpSockets.h"

#include "Weft/Blocks/IoNet/OpenProtocol.h"
#include "Weft/Core/Weft.h"

#include <Poco/Net/SocketAddress.h>
#include <Poco/Timespan.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace Weft
{
namespace Blocks
{

namespace
{

// "Filter <name>: client <address>:<port>" at information level.
void logClientAccepted(const Core::Filter& block, const Poco::Net::SocketAddress& client)
{
    Core::Weft::log().information() << "Filter " << block.getName() << ": client "
                                    << client.host().toString() << ":" << client.port();
}

} // namespace

std::unique_ptr<Poco::Net::ServerSocket> listenOn(int port)
{
    auto server = std::make_unique<Poco::Net::ServerSocket>();
    server->bind(Poco::Net::SocketAddress("0.0.0.0", static_cast<Poco::UInt16>(port)), true, false);
    server->listen(64);
    return server;
}

void switchListening(bool open, std::unique_ptr<Poco::Net::ServerSocket>& server,
                     const Core::RangeProperty<int>& port,
                     const std::function<void()>& refreshCurrentIp)
{
    if (!open)
    {
        server.reset();
        setEndpointWritable(true, port);
        return;
    }
    if (server)
        return;
    openEndpoint(
        [&]
        {
            auto listening = listenOn(port.get());
            refreshCurrentIp();
            server = std::move(listening);
        },
        port);
}

std::unique_ptr<Poco::Net::StreamSocket> connectTo(const std::string& ip, int port,
                                                   int connectTimeoutMs)
{
    const Poco::Net::SocketAddress address(ip, static_cast<Poco::UInt16>(port));
    auto connection = std::make_unique<Poco::Net::StreamSocket>(address.family());
    connection->connect(address, milliseconds(connectTimeoutMs));
    return connection;
}

bool isEstablished(const Poco::Net::StreamSocket& connection)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (getsockopt(connection.impl()->sockfd(), IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;
    return info.tcpi_state == TCP_ESTABLISHED;
}

std::unique_ptr<Poco::Net::StreamSocket>
acceptClient(const Core::Filter& block, Poco::Net::ServerSocket& server, const Poco::Timespan& wait,
             const std::function<void(Poco::Net::StreamSocket&)>& configure)
{
    if (!server.poll(wait, Poco::Net::Socket::SELECT_READ))
        return nullptr;
    try
    {
        Poco::Net::SocketAddress address;
        auto client = std::make_unique<Poco::Net::StreamSocket>(server.acceptConnection(address));
        logClientAccepted(block, address);
        configure(*client);
        return client;
    }
    catch (const Poco::Exception& e)
    {
        logNetError(block, e);
        return nullptr;
    }
}

} // namespace Blocks
} // namespace Weft
