// A pod's 16-bit frame numbers turned into a growing frame number, the time
// the stream covers and the share of frames lost. The clock is the device
// code's injectable one.
#pragma once

#include <Poco/Timestamp.h>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{

class PodFrameCounter
{
public:
    // max: the largest frame number before the pod's counter wraps; rate:
    // frames per second, 0 keeps no time.
    PodFrameCounter(int max, double rate);

    // Back to the state after construction; max and rate stay.
    void reset();
    // False for the first frame after construction or reset (which is not
    // used: last stays 0) and for a repeated number; true otherwise.
    bool update(int frame);

    // (max + 1) * wraps + last.
    long long frameNumber() const;
    // lost / received of the last 200 or more numbers counted.
    double lossRatio() const { return _lossRatio; }
    double elapsed() const { return _elapsed; }
    int last() const { return _last; }
    int wraps() const { return _wraps; }

private:
    bool _first = true;
    int _last = 0;
    int _max;
    int _wraps = 0;
    double _rate;
    double _elapsed = 0.0;
    Poco::Timestamp _stamp;
    double _lossRatio = 0.0;
    int _lost = 0;
    int _received = 0;
};

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
