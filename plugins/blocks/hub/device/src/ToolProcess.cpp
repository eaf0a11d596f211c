#include "Hub/ToolProcess.h"

#include <Poco/Pipe.h>
#include <Poco/Process.h>
#include <Poco/Thread.h>

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace Hub
{

namespace
{

const std::size_t kLongestLine = 4096;

// Lines of the tool's output, as they complete.
class LineSplitter
{
public:
    explicit LineSplitter(const ToolLineSink& sink) : _sink(sink) {}
    void add(const char* bytes, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            if (bytes[i] == '\n' || _line.size() >= kLongestLine)
                flush();
            if (bytes[i] != '\n' && bytes[i] != '\r')
                _line += bytes[i];
        }
    }
    void flush()
    {
        if (_sink)
            _sink(_line);
        _line.clear();
    }
    bool empty() const { return _line.empty(); }

private:
    const ToolLineSink& _sink;
    std::string _line;
};

// Rounded up: the last part of a millisecond still counts, so the tool gets its
// whole time limit.
long millisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<long>(left.count()) : 0;
}

} // namespace

int runToolWithTimeLimit(const std::string& tool, const std::vector<std::string>& arguments,
                         const std::string& directory, const ToolLineSink& sink,
                         std::chrono::milliseconds timeLimit,
                         const std::map<std::string, std::string>& environment)
{
    Poco::Pipe input;
    Poco::Pipe output;
    Poco::ProcessHandle handle =
        Poco::Process::launch(tool, Poco::Process::Args(arguments.begin(), arguments.end()),
                              directory, &input, &output, &output, environment);
    input.close();
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    LineSplitter lines(sink);
    bool ended = false;
    // Read until the output ends or the time is up; a helper the tool left
    // behind may keep the pipe open, so the reads never block.
    while (!ended && millisecondsUntil(deadline) > 0)
    {
        pollfd ready{output.readHandle(), POLLIN, 0};
        const int polled =
            ::poll(&ready, 1, static_cast<int>(std::min(millisecondsUntil(deadline), 200L)));
        if (polled <= 0)
            continue;
        char bytes[4096];
        const ssize_t count = ::read(output.readHandle(), bytes, sizeof bytes);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            ended = true;
        else
            lines.add(bytes, static_cast<std::size_t>(count));
    }
    if (!lines.empty())
        lines.flush();
    while (millisecondsUntil(deadline) > 0)
    {
        const int code = handle.tryWait();
        if (code != -1)
            return code;
        Poco::Thread::sleep(20);
    }
    Poco::Process::kill(handle);
    handle.wait();
    return -1;
}

} // namespace Hub
