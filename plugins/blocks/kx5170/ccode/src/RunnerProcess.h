// One runner process of a C code engine and the engine's end of its
// protocol: whole frames sent and received against deadlines. Any failure
// (deadline passed, runner gone, broken message) kills and reaps the runner
// before the exception leaves, so a failed runner is never reused.
#pragma once

#include <Poco/Pipe.h>
#include <Poco/Process.h>

#include <chrono>
#include <memory>
#include <string>

namespace Hub
{

class RunnerProcess
{
public:
    using Clock = std::chrono::steady_clock;

    // Starts the runner and waits for its first message. Poco::SystemException
    // when it cannot be started.
    explicit RunnerProcess(const std::string& path);
    ~RunnerProcess();
    RunnerProcess(const RunnerProcess&) = delete;
    RunnerProcess& operator=(const RunnerProcess&) = delete;

    // Poco::TimeoutException after the deadline; Poco::RuntimeException when
    // the runner has gone.
    void send(const std::string& frame, Clock::time_point deadline);
    std::string receive(Clock::time_point deadline);

    // Kills and reaps the runner; nothing more can be sent.
    void end();
    bool hasEnded() const { return !_process; }
    int getProcessId() const;

private:
    [[noreturn]] void fail(const std::string& reason);
    [[noreturn]] void timeOut();

    Poco::Pipe _toRunner;
    Poco::Pipe _fromRunner;
    std::unique_ptr<Poco::ProcessHandle> _process;
    std::string _buffer;
};

} // namespace Hub
