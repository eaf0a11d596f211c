// What user C prints in its runner, forwarded to the log line by line at a
// bounded rate: a program that prints without end floods neither the log nor
// the host's memory. What the rate leaves out is counted and dropped, and one
// line says how much once the flood is over (the allowance full again) or the
// output ends. Used from the engine's thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Hub
{

class RunnerOutput
{
public:
    using Clock = std::chrono::steady_clock;
    using Sink = std::function<void(const std::string& line, bool dropped)>;

    // Bytes forwarded at once, and then per second.
    static constexpr std::size_t BurstBytes = 16 * 1024;
    static constexpr std::size_t BytesPerSecond = 4 * 1024;
    // A longer line is forwarded in pieces of this length.
    static constexpr std::size_t MaxLineLength = 1024;

    // To the engine log when no sink is given.
    explicit RunnerOutput(Sink sink = Sink());

    void take(const char* data, std::size_t size, Clock::time_point now);
    // Forwards the unfinished line and says what was dropped.
    void finish(Clock::time_point now);

    std::uint64_t getDroppedBytes() const { return _droppedTotal; }

private:
    void forward(Clock::time_point now);
    void reportDropped();

    Sink _sink;
    std::string _line;
    double _allowance = BurstBytes;
    Clock::time_point _last;
    bool _started = false;
    // Since the last line that said so, and over the whole output.
    std::uint64_t _dropped = 0;
    std::uint64_t _droppedTotal = 0;
};

} // namespace Hub
