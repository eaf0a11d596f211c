// What the network block tests share: the plug-in, free local ports and a
// datagram peer on the loopback address.
#pragma once

#include "BlockTest/BlockHarness.h"
#include "Weft/Core/AbstractProperty.h"

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Net/StreamSocket.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace IoNetTest
{

inline const char* const kPlugin = "WeftPluginIoNet-0.3.0";

// A UDP port of 127.0.0.1 that was free a moment ago.
inline int freeUdpPort()
{
    Poco::Net::DatagramSocket probe(Poco::Net::SocketAddress("127.0.0.1", 0));
    return probe.address().port();
}

// A TCP port of 127.0.0.1 that nothing listens on.
inline int freeTcpPort()
{
    Poco::Net::ServerSocket probe(Poco::Net::SocketAddress("127.0.0.1", 0));
    return probe.address().port();
}

// A TCP server of the test on an ephemeral port of 127.0.0.1.
class TcpPeerServer
{
public:
    TcpPeerServer() : _server(Poco::Net::SocketAddress("127.0.0.1", 0)) {}

    int port() const { return _server.address().port(); }

    // The next client, waiting at most a second; the test fails without one.
    Poco::Net::StreamSocket accept()
    {
        if (!_server.poll(Poco::Timespan(1, 0), Poco::Net::Socket::SELECT_READ))
            throw Poco::TimeoutException("no client came");
        Poco::Net::StreamSocket client = _server.acceptConnection();
        client.setReceiveTimeout(Poco::Timespan(1, 0));
        return client;
    }

    void close() { _server.close(); }

private:
    Poco::Net::ServerSocket _server;
};

// A TCP client of the test connected to port on 127.0.0.1.
inline Poco::Net::StreamSocket connectTo(int port)
{
    Poco::Net::StreamSocket client;
    client.connect(Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(port)),
                   Poco::Timespan(1, 0));
    client.setReceiveTimeout(Poco::Timespan(1, 0));
    return client;
}

// Up to size bytes from a stream, or "" when the peer closed or nothing came in time.
inline std::string receiveText(Poco::Net::StreamSocket& socket, int size = 1024)
{
    std::string buffer(static_cast<std::size_t>(size), '\0');
    try
    {
        const int received = socket.receiveBytes(buffer.data(), size);
        buffer.resize(static_cast<std::size_t>(received > 0 ? received : 0));
    }
    catch (const Poco::TimeoutException&)
    {
        buffer.clear();
    }
    return buffer;
}

// Whether the peer closed the stream, waiting at most a second.
inline bool peerClosed(Poco::Net::StreamSocket& socket)
{
    char byte;
    try
    {
        return socket.receiveBytes(&byte, 1) == 0;
    }
    catch (const Poco::TimeoutException&)
    {
        return false;
    }
    catch (const Poco::Exception&)
    {
        return true; // reset
    }
}

// Runs passes until done() or a bounded number of passes, so that a fault
// fails the test instead of hanging it.
inline bool passUntil(BlockTest::BlockHarness& harness, const std::function<bool()>& done,
                      int maxPasses = 200)
{
    for (int pass = 0; pass < maxPasses; ++pass)
    {
        if (done())
            return true;
        harness.pass();
    }
    return done();
}

// Every text the output flushed since the block was made, joined.
inline std::string joinedOutputs(const BlockTest::TestedBlock& block)
{
    std::string joined;
    for (const BlockTest::TextOutput& output : block.textOutputs("string"))
        if (output)
            joined += output->value;
    return joined;
}

// The other program of a test: a datagram socket bound to an ephemeral port
// of host, waiting at most a second for each datagram.
class UdpPeer
{
public:
    explicit UdpPeer(const std::string& host = "127.0.0.1")
        : _socket(Poco::Net::SocketAddress(host, 0))
    {
        _socket.setReceiveTimeout(Poco::Timespan(1, 0));
    }

    int port() const { return _socket.address().port(); }

    void sendTo(int port, const std::string& payload)
    {
        _socket.sendTo(payload.data(), static_cast<int>(payload.size()),
                       Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(port)));
    }

    // The next datagram, or nothing after the wait.
    std::optional<std::string> receive()
    {
        char buffer[2048];
        try
        {
            const int size = _socket.receiveBytes(buffer, sizeof buffer);
            return std::string(buffer, static_cast<std::size_t>(size));
        }
        catch (const Poco::TimeoutException&)
        {
            return std::nullopt;
        }
    }

    // Whether a datagram is waiting, without waiting for one.
    bool hasPending() { return _socket.poll(Poco::Timespan(0), Poco::Net::Socket::SELECT_READ); }

private:
    Poco::Net::DatagramSocket _socket;
};

} // namespace IoNetTest
