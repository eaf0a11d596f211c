/*
 * Runs a device model on its own thread behind a pseudo-terminal, whose slave path a program opens
 * like a serial port. Bytes read from the master go to the model under the mutex, and its replies
 * and due frames are written back after the mutex is released. The slave end stays open here as
 * well: it tells the line rate and the unread bytes, and it keeps the master from seeing a hang-up
 * when the program closes its port.
 */
#include "RadioFake/PtyPeer.h"

#include "Poco/DeviceIO/Timing.h"
#include "PtyTest/PtyRate.h"

#include <Poco/Exception.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace RadioFake
{
namespace
{

// How often the peer looks at the model when the program sends nothing.
constexpr int kPollMilliseconds = 5;

} // namespace

PtyPeer::PtyPeer(std::shared_ptr<DeviceModel> model) : _model(std::move(model))
{
    char name[256] = {};
    if (::openpty(&_master, &_slave, name, nullptr, nullptr) != 0)
        throw Poco::SystemException("cannot open a pseudo-terminal", std::strerror(errno));
    _slavePath = name;
    termios raw;
    ::tcgetattr(_master, &raw);
    // Without raw mode the terminal would echo the peer's own bytes back and translate some, such
    // as a carriage return into a newline.
    cfmakeraw(&raw);
    ::tcsetattr(_master, TCSANOW, &raw);
    // A program that stops reading must not stall the peer: what does not fit
    // into the terminal's queue is lost, as on a serial line.
    ::fcntl(_master, F_SETFL, ::fcntl(_master, F_GETFL) | O_NONBLOCK);
    // Started last, because run() uses the descriptors and modes set up above.
    _thread = std::thread([this] { run(); });
}

PtyPeer::~PtyPeer()
{
    hangUp();
}

// Joins the thread before closing, so run() never works on a closed descriptor. The -1 values make
// a second call harmless, such as the destructor's after an explicit one.
void PtyPeer::hangUp()
{
    stop();
    if (_slave >= 0)
        ::close(_slave);
    if (_master >= 0)
        ::close(_master);
    _slave = -1;
    _master = -1;
}

// Counts the bytes sent by the peer that the program has not read yet; 0 after a hang-up or when
// the query fails.
int PtyPeer::waitingAtPort() const
{
    int count = 0;
    if (_slave < 0 || ::ioctl(_slave, TIOCINQ, &count) != 0)
        return 0;
    return count;
}

void PtyPeer::stop()
{
    _stopping = true;
    if (_thread.joinable())
        _thread.join();
}

void PtyPeer::run()
{
    char buffer[4096];
    while (!_stopping)
    {
        pollfd ready{_master, POLLIN, 0};
        std::string received;
        if (::poll(&ready, 1, kPollMilliseconds) > 0 && (ready.revents & POLLIN))
        {
            const ssize_t count = ::read(_master, buffer, sizeof buffer);
            if (count > 0)
                received.assign(buffer, static_cast<std::size_t>(count));
        }
        std::string out;
        SendObserver observer;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // One time serves both calls, so frames that are due follow the replies to what was
            // just received.
            const Poco::Timestamp now = Poco::DeviceIO::Clock::now();
            if (!received.empty())
            {
                try
                {
                    // Set before feed(), so that the model takes these bytes at the rate the port
                    // has now.
                    _model->setLineRate(PtyTest::outputRate(_slave));
                }
                catch (const std::runtime_error&)
                {
                    // No rate to hear: the model keeps the last one.
                }
                out = _model->feed(received, now);
            }
            out += _model->tick(now);
            if (_sendObserver && !out.empty())
                observer = _sendObserver;
        }
        send(out);
        // Called without the mutex and after the write, on the peer's thread.
        if (observer)
            observer(out);
    }
}

// Goes on after a partial write or an interrupted call; a full queue ends it and drops the rest.
void PtyPeer::send(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t count = ::write(_master, bytes.data() + done, bytes.size() - done);
        if (count > 0)
            done += static_cast<std::size_t>(count);
        else if (count < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}

} // namespace RadioFake
