// Real blocks, factories and a flow manager for the tests of filters, flows
// and factories: a block whose pass runs a given function, a sink that keeps
// the matrices it reads, and a flow manager that makes them by type.
#pragma once

#include "FlowBlocks.h"
#include "PinTestSupport.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterFactory.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "WeftTest/ExpectFailure.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace FlowTest
{

using namespace Weft::Core;
using Clock = std::chrono::steady_clock;

constexpr const char* Component = "FlowTest";
constexpr const char* Version = "1.0.0";

// Runs onProcess (set before the flow starts) once per pass.
class Block : public Filter
{
public:
    explicit Block(const std::string& name) : Filter(name, true) {}
    ~Block() override { ++destroyed; }

    static const char* getTypeName() { return "Block"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override
    {
        ++passes;
        if (onProcess)
            onProcess(*this);
    }

    std::function<void(Block&)> onProcess;
    std::atomic<int> passes{0};
    static inline std::atomic<int> destroyed{0};
};

// Keeps every value it reads.
class Sink : public Filter
{
public:
    struct Sample
    {
        double time;
        CvxMatrixXd value;
    };

    explicit Sink(const std::string& name) : Filter(name, true), in("in", this) {}

    static const char* getTypeName() { return "Sink"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override
    {
        ++passes;
        if (!in.updateData())
            return;
        const double when = in.getWhen();
        const CvxMatrixXd& value = in.data(true);
        std::lock_guard<std::mutex> lock(_mutex);
        _samples.push_back({when, value});
    }

    std::vector<Sample> samples() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _samples;
    }

    InputPin<CvxMatrixXd> in;
    std::atomic<int> passes{0};

private:
    mutable std::mutex _mutex;
    std::vector<Sample> _samples;
};

using WeftTest::expectFailure;

// Polls until done() or the deadline; the deadline is generous for a loaded machine.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    const Clock::time_point end = Clock::now() + deadline;
    while (!done())
    {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A flow manager with the test blocks' factories registered and the engine
// log captured.
class FlowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Block::destroyed = 0;

        flowManager = std::make_unique<FlowManager>();
        for (AbstractFilterFactory* factory : factories())
            flowManager->getFilterFactory().registerFactory(*factory);
    }

    // The log stays captured until the flow manager is gone.
    void TearDown() override { flowManager.reset(); }

    std::vector<AbstractFilterFactory*> factories()
    {
        return {&_blockFactory, &_sourceFactory,  &_incrementFactory,
                &_sinkFactory,  &_counterFactory, &_readerFactory};
    }

    template <class X> X& create(FilterManager& flow, const std::string& name)
    {
        return dynamic_cast<X&>(
            flow.createFilter(name, X::getTypeName(), Component, Version, FactoryResolver::Exact));
    }

    std::vector<std::string> logTexts() { return _log.texts(); }

    // Outlives the flow manager, whose destruction may log.
    PinTest::LogCapture _log;
    // Destroyed after the flow manager, which destroys the blocks they made.
    FilterFactory<Block> _blockFactory{Component, Version};
    FilterFactory<Source> _sourceFactory{Component, Version};
    FilterFactory<Increment> _incrementFactory{Component, Version};
    FilterFactory<Sink> _sinkFactory{Component, Version};
    FilterFactory<Counter> _counterFactory{Component, Version};
    FilterFactory<Reader> _readerFactory{Component, Version};
    std::unique_ptr<FlowManager> flowManager;
};

} // namespace FlowTest
