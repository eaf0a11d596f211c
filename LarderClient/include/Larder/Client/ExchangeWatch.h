// Holds every open exchange of an HTTP client to its deadline, and cancels
// them all on request, by shutting their sockets down: a read blocked on a
// silent or slow server then returns at once. Its own thread sleeps until
// the nearest deadline.
//
// Locking: _mutex guards _exchanges, _cancelled, _quit and the thread's start.
#pragma once

#include <Poco/Timestamp.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Larder
{
namespace Client
{

class ExchangeWatch
{
public:
    // Why an exchange was cut.
    enum Cut
    {
        NotCut,
        Expired,
        Cancelled
    };

    class Exchange
    {
    public:
        Cut getCut() const { return _cut; }

    private:
        friend class ExchangeWatch;
        int _socket = -1;
        Poco::Timestamp _deadline;
        std::atomic<Cut> _cut{NotCut};
    };

    ExchangeWatch() = default;
    ~ExchangeWatch();
    ExchangeWatch(const ExchangeWatch&) = delete;
    ExchangeWatch& operator=(const ExchangeWatch&) = delete;

    // Watches the connected socket until remove; throws
    // Poco::IOException "Cancelled" once cancel was called.
    std::shared_ptr<Exchange> add(int socket, const Poco::Timestamp& deadline);
    // Before the socket is closed, so that no other socket with its number is cut.
    void remove(const std::shared_ptr<Exchange>& exchange);
    // Cuts every open exchange and refuses new ones: for shutting down.
    void cancel();
    bool isCancelled() const;

private:
    void run();
    static void cut(Exchange& exchange, Cut why);

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<std::shared_ptr<Exchange>> _exchanges;
    bool _cancelled = false;
    bool _quit = false;
    std::thread _thread;
};

} // namespace Client
} // namespace Larder
