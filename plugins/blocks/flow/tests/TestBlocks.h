// Blocks of the tests' own, for flows the harness does not build: the test
// support's source and a sink that keeps what it reads, for any pin type, both
// safe to use from the test thread while their flow runs.
#pragma once

#include "BlockTest/TestSource.h"

#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace FlowBlocksTest
{

using BlockTest::Source;

// Keeps what it reads and the thread it read it on.
template <class T> class Sink : public Weft::Core::Filter
{
public:
    struct Sample
    {
        T value;
        double time;
        std::thread::id thread;
    };

    explicit Sink(const std::string& name) : Filter(name, true), in("in", this) {}

    static const char* getTypeName() { return "TestSink"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override
    {
        if (!in.updateData())
            return;
        const double time = in.getWhen();
        const T& value = in.data(true);
        std::lock_guard<std::mutex> lock(_mutex);
        _samples.push_back({value, time, std::this_thread::get_id()});
    }

    std::vector<Sample> samples() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _samples;
    }

    Weft::Core::InputPin<T> in;

private:
    mutable std::mutex _mutex;
    std::vector<Sample> _samples;
};

// Polls until done() or a deadline generous for a loaded machine.
inline bool eventually(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace FlowBlocksTest
