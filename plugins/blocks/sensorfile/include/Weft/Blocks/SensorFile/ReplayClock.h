// The time rules of a sensor file replay: from a row's file time stamp (a
// frame counter or a time in seconds) or a fixed delay, the time the row is
// stamped with and how long to wait before it is output. The data logger's
// replay takes its frame steps and time from here too.
#pragma once

#include <cstdint>

namespace Weft
{
namespace Blocks
{

class ReplayClock
{
public:
    enum Mode
    {
        FrameNumber = 0,
        Ticks = 1
    };

    // The frequency of a file that names none.
    static constexpr double sDefaultFrequency = 100.0;

    struct Settings
    {
        Mode mode;
        bool fileTimeStamp;
        int sampleDelayMs;
        // Hz; 0 or less stands for 100 Hz.
        double frequency;
    };

    struct Tick
    {
        // False: the row is used up without output (a counter stepping back).
        bool output = true;
        // Whole milliseconds to wait before the output.
        std::int64_t waitMs = 0;
        // The file time stamps do not fit: the delay rule applies from now on.
        bool fileTimeStampOff = false;
    };

    // A replay starts: time 0, no frame counted yet.
    void restart();
    // The file starts again while the time runs on.
    void forgetFrame() { _lastFrame = -1; }

    // The row with file time stamp stamp; moves the current time.
    Tick next(const Settings& settings, double stamp);
    double getTime() const { return _time; }

    // The counter steps from the last frame to the frame counter in stamp:
    // 1 for the first frame and for the one after the counter's last value.
    // False, with nothing changed, for a counter stepping back.
    bool stepFrame(double stamp, std::int64_t& step);
    void advance(double seconds) { _time += seconds; }

    // A frame counter cut toward zero, held at the ends of 32 bits.
    static std::int32_t frameCount(double stamp);
    // A pause cut to whole milliseconds; 0 for none, held at the end of 64 bits.
    static std::int64_t wholeMs(double ms);

private:
    Tick byFrame(double frequency, bool fileTimeStamp, int delayMs, double stamp);
    Tick byTicks(double frequency, bool fileTimeStamp, int delayMs, double stamp);

    double _time = 0.0;
    std::int32_t _lastFrame = -1;
};

} // namespace Blocks
} // namespace Weft
