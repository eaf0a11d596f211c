// Small real stand-ins for the tests of pins and layouts: a block whose pass
// runs a given function, a flow with a worker thread that runs passes in the
// layout's order, a finder over a list of flows, and a log channel that keeps
// what reaches it.
#pragma once

#include "Weft/Core/InputPin.h"
#include "Weft/Core/LayoutManager.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/PinManager.h"
#include "Weft/Core/PinManagerFinder.h"
#include "Weft/Core/Synchronizer.h"
#include "Weft/Core/Weft.h"
#include "WeftTest/LogCapture.h"

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Exception.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace PinTest
{

using namespace Weft::Core;

class Block : public PinManager
{
public:
    explicit Block(const std::string& name, bool detachable = true) : PinManager(name, detachable)
    {
    }
    void processData() override
    {
        if (onProcess)
            onProcess();
        ++passes;
    }

    std::function<void()> onProcess;
    std::atomic<int> passes{0};
};

// A flow whose worker runs passes over the layout's order until stopped.
class Flow : public LayoutManager
{
public:
    explicit Flow(const std::string& name) : LayoutManager(name) {}
    ~Flow() override { stop(); }

    void start() override
    {
        ++starts;
        if (_worker.joinable())
            return;
        _stopping = false;
        getSynchronizer()->enable();
        _worker = std::thread([this] { run(); });
    }

    void stop() override
    {
        ++stops;
        if (!_worker.joinable())
            return;
        _stopping = true;
        getSynchronizer()->disable();
        _worker.join();
    }

    bool isStarted() const override { return _worker.joinable(); }

    std::atomic<int> starts{0};
    std::atomic<int> stops{0};
    std::atomic<long> passes{0};

private:
    void run()
    {
        while (!_stopping)
        {
            {
                Poco::ScopedLock<Synchronizer> pass(*getSynchronizer());
                for (PinManager* pm : getSortedNodes())
                    pm->processData();
            }
            ++passes;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    std::atomic<bool> _stopping{false};
    std::thread _worker;
};

// Block A with an int output "out" and block B with an int input "in", not
// linked yet; both laid out in flow F when asked, else in no flow.
struct Pair
{
    explicit Pair(bool inFlow)
    {
        if (!inFlow)
            return;
        flow.addToLayout(&a);
        flow.addToLayout(&b);
    }
    void send(int value, double time)
    {
        out.data() = value;
        out.flush(time);
    }

    Flow flow{"F"};
    Block a{"A"}, b{"B"};
    OutputPin<int> out{"out", &a};
    InputPin<int> in{"in", &b};
};

// Stops the given flows when it goes: declared after the blocks that the
// flows' workers run, so that no worker outlives them.
class StopGuard
{
public:
    explicit StopGuard(std::vector<LayoutManager*> flows) : _flows(std::move(flows)) {}
    ~StopGuard()
    {
        for (LayoutManager* flow : _flows)
            flow->stop();
    }

private:
    std::vector<LayoutManager*> _flows;
};

// Finds laid-out pin managers by flow name and name, as the flow manager does.
class Finder : public PinManagerFinder
{
public:
    explicit Finder(std::vector<const LayoutManager*> flows) : _flows(std::move(flows)) {}

    PinManager& findPinManager(const std::string& flowName, const std::string& name) const override
    {
        for (const LayoutManager* flow : _flows)
        {
            if (flow->getName() != flowName)
                continue;
            for (const auto& vertex : flow->getLayout().getVertices())
                if (vertex.first->getName() == name)
                    return *vertex.first;
        }
        throw Poco::NotFoundException("No block " + name + " in " + flowName);
    }

private:
    std::vector<const LayoutManager*> _flows;
};

using WeftTest::CapturingChannel;
using WeftTest::LogCapture;

} // namespace PinTest
