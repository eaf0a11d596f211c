#include "Util/Devices/TermiosPort.h"

#include "CustomBaudRate.h"
#include "Util/Devices/TermiosSettings.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace Util
{
namespace Devices
{
namespace
{

using Clock = std::chrono::steady_clock;
using Step = PortError::Step;

constexpr Clock::time_point kNoDeadline = Clock::time_point::max();

Clock::time_point deadlineAfter(Clock::time_point start, std::chrono::milliseconds limit)
{
    return limit.count() > 0 ? start + limit : kNoDeadline;
}

bool isRetry(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

} // namespace

TermiosPort::~TermiosPort()
{
    if (!isOpen())
        return;
    // A destructor cannot report; close() releases the descriptor even when it fails.
    ::ioctl(_descriptor, TIOCNXCL);
    ::close(_descriptor);
}

void TermiosPort::open(const std::string& path)
{
    if (isOpen())
        throw PortError(Step::Open, EBUSY);
    const int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        throw PortError(Step::Open, errno);
    // The exclusive mode refuses later openers except root; the lock refuses
    // root too, and every opener that takes it.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(descriptor);
        throw PortError(Step::Open, error);
    }
    if (::ioctl(descriptor, TIOCEXCL) != 0)
    {
        const int error = errno;
        ::close(descriptor);
        throw PortError(Step::Open, error);
    }
    _descriptor = descriptor;
}

void TermiosPort::close()
{
    if (!isOpen())
        return;
    const int descriptor = _descriptor;
    _descriptor = -1;
    // Exclusive mode outlives the descriptor while others hold the terminal.
    ::ioctl(descriptor, TIOCNXCL);
    if (::close(descriptor) != 0)
        throw PortError(Step::Close, errno);
}

void TermiosPort::applySettings(const LineSettings& settings)
{
    requireOpen(Step::ReadSettings);
    termios current;
    if (::tcgetattr(_descriptor, &current) != 0)
        throw PortError(Step::ReadSettings, errno);
    termios wanted;
    try
    {
        wanted = makeTermios(current, settings);
    }
    catch (const Poco::InvalidArgumentException&)
    {
        throw PortError(Step::ApplySettings, EINVAL);
    }
    // B0 would hang the line up instead of setting a rate.
    if (settings.baudRate == 0u)
        throw PortError(Step::ApplySettings, EINVAL);
    // Without a rate the record keeps the line's current speed.
    const speed_t speed = settings.baudRate ? standardSpeed(*settings.baudRate) : B0;
    if (speed != B0)
    {
        cfsetispeed(&wanted, speed);
        cfsetospeed(&wanted, speed);
    }
    if (::tcsetattr(_descriptor, TCSANOW, &wanted) != 0)
        throw PortError(Step::ApplySettings, errno);
    if (speed == B0 && settings.baudRate && !setCustomBaudRate(_descriptor, *settings.baudRate))
        throw PortError(Step::ApplySettings, errno);
}

std::size_t TermiosPort::read(char* buffer, std::size_t length, const ReadLimits& limits)
{
    requireOpen(Step::Read);
    if (length == 0)
        return 0;
    const Clock::time_point end =
        limits.noWait ? Clock::now() : deadlineAfter(Clock::now(), limits.total);
    std::size_t count = 0;
    bool readable = false;
    for (;;)
    {
        const ssize_t got = ::read(_descriptor, buffer + count, length - count);
        if (got < 0 && !isRetry(errno))
            throw PortError(Step::Read, errno);
        // Readable yet empty is a terminal that hung up: waiting again would spin.
        if (got == 0 && readable)
            throw PortError(Step::Read, EIO);
        if (got > 0)
        {
            count += static_cast<std::size_t>(got);
            if (count == length || limits.endOnData)
                return count;
        }
        Clock::time_point deadline = end;
        if (count > 0 && limits.gap.count() > 0)
            deadline = std::min(deadline, Clock::now() + limits.gap);
        readable = waitFor(POLLIN, deadline, Step::Read);
        if (!readable)
            return count;
    }
}

std::size_t TermiosPort::write(const char* data, std::size_t length,
                               std::chrono::milliseconds limit)
{
    requireOpen(Step::Write);
    const Clock::time_point deadline = deadlineAfter(Clock::now(), limit);
    std::size_t count = 0;
    while (count < length)
    {
        const ssize_t sent = ::write(_descriptor, data + count, length - count);
        if (sent > 0)
        {
            count += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && !isRetry(errno))
            throw PortError(Step::Write, errno);
        if (!waitFor(POLLOUT, deadline, Step::Write))
            break;
    }
    return count;
}

void TermiosPort::purge(Queue queue)
{
    requireOpen(Step::Flush);
    if (::tcflush(_descriptor, queue == Queue::Input ? TCIFLUSH : TCIOFLUSH) != 0)
        throw PortError(Step::Flush, errno);
}

void TermiosPort::requireOpen(PortError::Step step) const
{
    if (!isOpen())
        throw PortError(step, EBADF);
}

bool TermiosPort::waitFor(short events, Clock::time_point deadline, PortError::Step step) const
{
    for (;;)
    {
        int timeout = -1;
        if (deadline != kNoDeadline)
        {
            const auto left = deadline - Clock::now();
            if (left <= Clock::duration::zero())
                return false;
            // Rounded up, so that the wait never ends before the deadline.
            timeout = static_cast<int>(std::min<long long>(
                std::chrono::ceil<std::chrono::milliseconds>(left).count(), 1 << 30));
        }
        pollfd entry{_descriptor, events, 0};
        const int ready = ::poll(&entry, 1, timeout);
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            throw PortError(step, errno);
        }
        if (ready == 0)
            continue; // the deadline check above decides
        if (entry.revents & events)
            return true;
        // Hung up or failed with nothing to transfer: waiting again would spin.
        throw PortError(step, (entry.revents & POLLNVAL) ? EBADF : EIO);
    }
}

} // namespace Devices
} // namespace Util
