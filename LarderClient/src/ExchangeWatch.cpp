#include "Larder/Client/ExchangeWatch.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <chrono>

#include <sys/socket.h>

namespace Larder
{
namespace Client
{

ExchangeWatch::~ExchangeWatch()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _quit = true;
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

std::shared_ptr<ExchangeWatch::Exchange> ExchangeWatch::add(int socket,
                                                            const Poco::Timestamp& deadline)
{
    auto exchange = std::make_shared<Exchange>();
    exchange->_socket = socket;
    exchange->_deadline = deadline;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_cancelled)
            throw Poco::IOException("Cancelled");
        _exchanges.push_back(exchange);
        if (!_thread.joinable())
            _thread = std::thread(&ExchangeWatch::run, this);
    }
    _wake.notify_all();
    return exchange;
}

void ExchangeWatch::remove(const std::shared_ptr<Exchange>& exchange)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _exchanges.erase(std::remove(_exchanges.begin(), _exchanges.end(), exchange), _exchanges.end());
}

void ExchangeWatch::cancel()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _cancelled = true;
    for (const auto& exchange : _exchanges)
        cut(*exchange, Cancelled);
}

bool ExchangeWatch::isCancelled() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _cancelled;
}

void ExchangeWatch::cut(Exchange& exchange, Cut why)
{
    if (exchange._cut != NotCut)
        return;
    exchange._cut = why;
    // Shut down, not closed: the owner still closes it, and a blocked read
    // (also inside TLS) sees the end of the stream.
    ::shutdown(exchange._socket, SHUT_RDWR);
}

void ExchangeWatch::run()
{
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_quit)
    {
        const Poco::Timestamp now;
        Poco::Timestamp::TimeVal nearest = Poco::Timestamp::TIMEVAL_MAX;
        for (const auto& exchange : _exchanges)
        {
            if (exchange->_cut != NotCut)
                continue;
            if (exchange->_deadline <= now)
                cut(*exchange, Expired);
            else
                nearest = std::min(nearest, exchange->_deadline.epochMicroseconds());
        }
        if (nearest == Poco::Timestamp::TIMEVAL_MAX)
            _wake.wait(lock);
        else
            _wake.wait_for(lock, std::chrono::microseconds(nearest - now.epochMicroseconds()));
    }
}

} // namespace Client
} // namespace Larder
