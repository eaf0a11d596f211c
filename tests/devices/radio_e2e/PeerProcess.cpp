/*
 * Runs the fake radio peer as a child process and holds the caller back until the peer is usable.
 * The constructor turns the pods into command line text, launches the peer and reads its standard
 * output up to the READY line. After that the log file carries what the peer received, and either
 * kill() or the destructor ends and reaps the child; _ended keeps that from happening twice.
 */
#include "PeerProcess.h"

#include <Poco/Format.h>
#include <Poco/Pipe.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace RadioEndToEnd
{
namespace
{

// Generous: the peer only has to start, even on a loaded machine.
constexpr std::chrono::seconds kReadyLimit{20};

std::string podArgument(const std::vector<PeerPod>& pods)
{
    std::string text;
    for (const PeerPod& pod : pods)
    {
        if (!text.empty())
            text += ",";
        // Serial 0xA00012 of generation 2 with the default version gives "A00012:2:2.0"; a sample
        // adds a fourth field.
        text += Poco::format("%X:%d:%d.%d", pod.serial, pod.generation, pod.major, pod.minor);
        if (!pod.sample.empty())
            text += ":" + pod.sample;
    }
    return text;
}

// What the peer prints until its READY line, or all it printed by the limit.
std::string readUntilReady(int fd)
{
    const auto end = std::chrono::steady_clock::now() + kReadyLimit;
    std::string printed;
    char buffer[256];
    // The whole text is searched each time, since READY may arrive split over two reads.
    while (printed.find("READY\n") == std::string::npos && std::chrono::steady_clock::now() < end)
    {
        pollfd ready{fd, POLLIN, 0};
        // The 50 ms wait brings a silent peer's loop back to the time limit.
        if (::poll(&ready, 1, 50) <= 0)
            continue;
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0)
            break;
        printed.append(buffer, static_cast<std::size_t>(count));
    }
    return printed;
}

} // namespace

PeerProcess::PeerProcess(const std::string& link, const std::string& logPath,
                         const std::vector<PeerPod>& pods, const std::string& pairing)
    : _logPath(logPath)
{
    std::vector<std::string> arguments = {"--generation", "2",  "--pods", podArgument(pods),
                                          "--link",       link, "--log",  logPath};
    if (!pairing.empty())
        arguments.insert(arguments.end(), {"--pair", pairing});
    Poco::Pipe output;
    _process = std::make_unique<Poco::ProcessHandle>(
        Poco::Process::launch(FAKE_RADIO_PEER, arguments, nullptr, &output, nullptr));
    const std::string printed = readUntilReady(output.readHandle());
    if (printed.find("READY\n") == std::string::npos)
    {
        // No destructor runs when a constructor throws, so the child is ended and reaped here.
        kill();
        throw std::runtime_error("the radio peer did not get ready; it printed: " + printed);
    }
}

PeerProcess::~PeerProcess()
{
    // After kill() the process id is reaped and may belong to another process, so it must get no
    // signal.
    if (_ended)
        return;
    ::kill(_process->id(), SIGTERM);
    _process->wait();
}

void PeerProcess::kill()
{
    if (_ended)
        return;
    ::kill(_process->id(), SIGKILL);
    _process->wait();
    _ended = true;
}

std::vector<std::string> PeerProcess::logLines() const
{
    std::ifstream in(_logPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace RadioEndToEnd
