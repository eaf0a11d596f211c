// The fake radio controller as a process of its own (fake_radio_peer): the
// program's serial port reaches it through a link the peer makes to its
// pseudo-terminal, and its log lists the write requests it received.
#pragma once

#include <Poco/Process.h>

#include <memory>
#include <string>
#include <vector>

namespace RadioEndToEnd
{

struct PeerPod
{
    PeerPod(unsigned serial_, int generation_) : serial(serial_), generation(generation_) {}

    unsigned serial;
    int generation;
    int major = 2;
    int minor = 0;
    std::string sample; // hexadecimal bytes 3.. of its payloads; empty: zeros
};

class PeerProcess
{
public:
    // Starts the peer behind link and waits for its READY line; throws
    // std::runtime_error naming what it printed when none comes in time.
    PeerProcess(const std::string& link, const std::string& logPath,
                const std::vector<PeerPod>& pods, const std::string& pairing = "");
    // Ends the peer with SIGTERM unless it was killed.
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // SIGKILL, as a controller pulled out: the pseudo-terminal goes at once.
    void kill();
    // The log lines written so far.
    std::vector<std::string> logLines() const;

private:
    std::unique_ptr<Poco::ProcessHandle> _process;
    std::string _logPath;
    bool _ended = false;
};

} // namespace RadioEndToEnd
