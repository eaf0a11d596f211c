/*
 * Cuts the runner's byte stream into lines and charges each against an allowance that refills with
 * time. An unfinished line waits in _line between calls of take, so finish must come last to flush
 * it.
 */
#include "RunnerOutput.h"

#include "Weft/Core/Weft.h"

#include <algorithm>

namespace Hub
{

namespace
{

void toLog(const std::string& line, bool dropped)
{
    if (dropped)
        Weft::Core::Weft::logger().warning(line);
    else
        Weft::Core::Weft::logger().information("C code: " + line);
}

} // namespace

RunnerOutput::RunnerOutput(Sink sink) : _sink(sink ? std::move(sink) : Sink(toLog)) {}

void RunnerOutput::take(const char* data, std::size_t size, Clock::time_point now)
{
    for (std::size_t i = 0; i < size; ++i)
    {
        if (data[i] == '\n')
        {
            forward(now);
            continue;
        }
        _line.push_back(data[i]);
        // 2500 bytes without a newline go out as two pieces of 1024, and 452 wait.
        if (_line.size() == MaxLineLength)
            forward(now);
    }
}

void RunnerOutput::finish(Clock::time_point now)
{
    if (!_line.empty())
        forward(now);
    // Comes after forward, which may itself drop the last line and add to the count.
    reportDropped();
}

void RunnerOutput::forward(Clock::time_point now)
{
    // The first line has no earlier time to measure from and meets the full allowance.
    if (_started)
    {
        const double seconds = std::chrono::duration<double>(now - _last).count();
        _allowance = std::min<double>(BurstBytes, _allowance + seconds * BytesPerSecond);
    }
    _started = true;
    _last = now;
    // Once the allowance has filled again the flood is over: say what it lost.
    if (_allowance >= BurstBytes)
        reportDropped();
    // A line costs its bytes and its end.
    const std::size_t cost = _line.size() + 1;
    // A dropped line costs no allowance, so a shorter one after it may still pass.
    if (cost > _allowance)
    {
        _dropped += cost;
        _droppedTotal += cost;
        _line.clear();
        return;
    }
    _allowance -= static_cast<double>(cost);
    _sink(_line, false);
    _line.clear();
}

void RunnerOutput::reportDropped()
{
    if (_dropped == 0)
        return;
    _sink("C code printed too much: " + std::to_string(_dropped) + " bytes of its output dropped",
          true);
    _dropped = 0;
}

} // namespace Hub
