// The fake device programs: a model served on a pseudo-terminal in a
// process of its own until it is told to stop, and the tests' side of it
// (the program started and waited for, what a descriptor delivers).
#pragma once

#include "RadioFake/DeviceModel.h"

#include <Poco/Pipe.h>
#include <Poco/Process.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace RadioFake
{

// Long enough for anything that must happen, even on a loaded machine.
constexpr std::chrono::seconds kMustHappen{10};

// What arrives on the descriptor until count bytes came or the limit passed;
// never more than count, so that a reply leaves the frames behind it unread
// however late the test gets to read.
inline std::string receive(int fd, std::size_t count, std::chrono::milliseconds limit = kMustHappen)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string received;
    char buffer[256];
    while (received.size() < count && std::chrono::steady_clock::now() < end)
    {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 20) <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, count - received.size()));
        if (n <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return received;
}

// The peer program, ended with SIGTERM when the test leaves, also after a
// failed assertion.
class PeerProgram
{
public:
    // Waits for READY as long as anything must happen: a loaded machine may
    // take seconds to start a program.
    PeerProgram(const std::string& program, const std::vector<std::string>& arguments)
        : _process(Poco::Process::launch(program, arguments, nullptr, &_output, nullptr))
    {
        const auto end = std::chrono::steady_clock::now() + kMustHappen;
        while (!ready() && std::chrono::steady_clock::now() < end)
            _printed += receive(_output.readHandle(), 1, std::chrono::milliseconds(100));
    }
    ~PeerProgram()
    {
        if (!_ended)
            terminate();
    }
    PeerProgram(const PeerProgram&) = delete;
    PeerProgram& operator=(const PeerProgram&) = delete;

    bool ready() const { return _printed.find("READY\n") != std::string::npos; }
    const std::string& printed() const { return _printed; }
    std::string slavePath() const { return _printed.substr(0, _printed.find('\n')); }
    int id() const { return _process.id(); }
    // SIGTERM; the exit status.
    int terminate()
    {
        _ended = true;
        ::kill(_process.id(), SIGTERM);
        return _process.wait();
    }

private:
    Poco::Pipe _output;
    Poco::ProcessHandle _process;
    std::string _printed;
    bool _ended = false;
};

// The program's options as name and value pairs ("--link" "/tmp/x");
// Poco::InvalidArgumentException for a name without its value.
std::vector<std::pair<std::string, std::string>> peerOptions(int argc, char** argv);

// Serves the model until SIGTERM or SIGINT: links the slave's path to link
// when one is given, prints the slave's path, then READY. Throws
// Poco::Exception when the terminal or the link cannot be made.
void servePeerUntilStopped(std::shared_ptr<DeviceModel> model, const std::string& link);

} // namespace RadioFake
