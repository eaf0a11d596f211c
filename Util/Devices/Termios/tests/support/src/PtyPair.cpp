#include "PtyTest/PtyPair.h"
#include "PtyTest/PtyRate.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace PtyTest
{

namespace
{

std::runtime_error systemError(const char* call)
{
    return std::runtime_error(std::string(call) + ": " + std::strerror(errno));
}

} // namespace

PtyPair::PtyPair()
{
    char name[256] = {};
    if (::openpty(&_master, &_slave, name, nullptr, nullptr) != 0)
        throw systemError("openpty");
    _slavePath = name;
    // The device side passes bytes unchanged both ways.
    termios raw;
    ::tcgetattr(_master, &raw);
    cfmakeraw(&raw);
    ::tcsetattr(_master, TCSANOW, &raw);
}

PtyPair::~PtyPair()
{
    hangUp();
    ::close(_slave);
}

void PtyPair::send(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t sent = ::write(_master, bytes.data() + done, bytes.size() - done);
        if (sent < 0)
            throw systemError("write to the pseudo-terminal");
        done += static_cast<std::size_t>(sent);
    }
}

void PtyPair::queue(const std::string& bytes)
{
    const int before = waiting();
    send(bytes);
    // The kernel hands the bytes on from a work queue; the tests need them queued.
    EXPECT_TRUE(waitUntilWaiting(before + static_cast<int>(bytes.size())))
        << "bytes sent to the port did not arrive";
}

std::string PtyPair::receive(std::chrono::milliseconds limit)
{
    std::string result;
    int timeout = static_cast<int>(limit.count());
    for (;;)
    {
        pollfd entry{_master, POLLIN, 0};
        if (::poll(&entry, 1, timeout) <= 0 || !(entry.revents & POLLIN))
            return result;
        char buffer[4096];
        const ssize_t got = ::read(_master, buffer, sizeof buffer);
        if (got <= 0)
            return result;
        result.append(buffer, static_cast<std::size_t>(got));
        timeout = 0;
    }
}

int PtyPair::waiting() const
{
    int count = 0;
    if (::ioctl(_slave, FIONREAD, &count) != 0)
        throw systemError("FIONREAD");
    return count;
}

bool PtyPair::waitUntilWaiting(int count, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (waiting() < count)
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

termios PtyPair::portSettings() const
{
    termios settings;
    if (::tcgetattr(_slave, &settings) != 0)
        throw systemError("tcgetattr");
    return settings;
}

void PtyPair::setPortSettings(const termios& settings)
{
    if (::tcsetattr(_slave, TCSANOW, &settings) != 0)
        throw systemError("tcsetattr");
}

std::uint32_t PtyPair::portRate() const
{
    return outputRate(_slave);
}

void PtyPair::holdOutput(bool hold)
{
    if (::tcflow(_slave, hold ? TCOOFF : TCOON) != 0)
        throw systemError("tcflow");
}

void PtyPair::hangUp()
{
    if (_master >= 0)
        ::close(_master);
    _master = -1;
}

} // namespace PtyTest
