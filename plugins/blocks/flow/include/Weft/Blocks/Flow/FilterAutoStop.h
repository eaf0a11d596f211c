// Stops its own flow when its input carries a non-zero element. The stop
// waits for the flow's worker, which is running this block, so it runs on a
// thread of the block's own while the worker finishes its pass.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"

#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include <atomic>

namespace Weft
{
namespace Blocks
{

class FilterAutoStop;

class AutoStopRunnable : public Poco::Runnable
{
public:
    explicit AutoStopRunnable(FilterAutoStop& block) : _block(block) {}

    // Stops the block's flow, when it is in one.
    void run() override;

    // Whether the last run has returned from the flow's stop.
    bool hasStopped() const { return _stopped; }
    void rearm() { _stopped = false; }

private:
    FilterAutoStop& _block;
    std::atomic<bool> _stopped{false};
};

class FilterAutoStop : public Core::Filter
{
public:
    explicit FilterAutoStop(const std::string& name);
    // Waits for a stop under way.
    ~FilterAutoStop() override;

    WEFT_BLOCK_TYPE(FilterAutoStop)
    void processData() override;

private:
    void startStop();

    Core::InputPin<CvxMatrixXd> _in;
    AutoStopRunnable _runnable;
    Poco::Thread _thread;
    // The thread was started and not joined since; touched by passes and the
    // destructor only, which never overlap.
    bool _joinable = false;
};

} // namespace Blocks
} // namespace Weft
