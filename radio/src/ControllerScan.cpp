// The channel tests and scans of Controller.
#include "Tidelink/Controller.h"

#include "Tidelink/Protocol.h"
#include "Tidelink/ReadRawDataCommand.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <vector>

namespace Tidelink
{
namespace
{

constexpr int kFirstScanned = 1;
constexpr int kLastScanned = 21;
constexpr int kRestingChannel = 0;
constexpr int kListeningMilliseconds = 500;
constexpr int kPairingMilliseconds = 1000;

// start first, then upward through the scanned channels with a wrap, each once.
std::vector<int> scanOrder(unsigned start)
{
    const int first = static_cast<int>(start);
    std::vector<int> order{first};
    const bool inRange = first >= kFirstScanned && first <= kLastScanned;
    const int next = inRange ? first + 1 : kFirstScanned;
    for (int i = 0, index = next; i < kLastScanned - kFirstScanned + 1 - (inRange ? 1 : 0); ++i)
    {
        if (index > kLastScanned)
            index = kFirstScanned;
        order.push_back(index++);
    }
    return order;
}

} // namespace

bool Controller::isChannelQuiet(int milliseconds)
{
    const int timeout = channelTimeout();
    const int reads = std::max(1, timeout > 0 ? milliseconds / timeout : 1);
    for (int run = 0; run < reads; ++run)
    {
        std::string data;
        ReadRawDataCommand command(1000, &data);
        getProtocol()->execute(command);
        if (!data.empty())
            return false;
    }
    return true;
}

bool Controller::probeChannel(int index, bool listening)
{
    setState(0);
    const int saved = getRfChannel();
    if (index != saved)
        setRfChannel(index);
    setState(listening ? 3 : 1);
    const bool quiet = isChannelQuiet(listening ? kListeningMilliseconds : kPairingMilliseconds);
    setState(0);
    // A channel outside the table cannot be restored: rest on channel 0 instead.
    if (index != saved)
        setRfChannel(saved == kNoChannel ? kRestingChannel : saved);
    return quiet;
}

template <class Probe> bool Controller::scan(unsigned start, int* out, Probe probe)
{
    if (start >= static_cast<unsigned>(kNoChannel))
        throw Poco::NoPermissionException("Wrong channel input, out of available range");
    for (int index : scanOrder(start))
    {
        if (probe(index))
        {
            if (out)
                *out = index;
            return true;
        }
    }
    return false;
}

bool Controller::findFreeChannel(unsigned start, int* out)
{
    _scanFrameMode = field(FRAME_MODE, 0, true) ? 1 : 0;
    return scan(start, out,
                [this](int index)
                {
                    setFrameMode(1 - _scanFrameMode);
                    const bool other = probeChannel(index, true);
                    setFrameMode(_scanFrameMode);
                    const bool own = probeChannel(index, true);
                    return other && own;
                });
}

bool Controller::findQuietChannel(unsigned start, int* out)
{
    return scan(start, out, [this](int index) { return probeChannel(index, false); });
}

} // namespace Tidelink
