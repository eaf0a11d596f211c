// What the network block tests share: the plug-in, free local ports and a
// datagram peer on the loopback address.
#pragma once

#include "BlockTest/BlockHarness.h"

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <optional>
#include <string>

namespace IoNetTest
{

inline const char* const kPlugin = "WeftPluginIoNet-0.3.0";

// A UDP port of 127.0.0.1 that was free a moment ago.
inline int freeUdpPort()
{
    Poco::Net::DatagramSocket probe(Poco::Net::SocketAddress("127.0.0.1", 0));
    return probe.address().port();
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
