// Blocks of the tests' own, for flows the harness does not build: a source
// that sends queued values and a sink that keeps what it reads, for any pin
// type, both safe to use from the test thread while their flow runs.
#pragma once

#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace FlowBlocksTest
{

// Sends the queued values, one per pass.
template <class T> class Source : public Weft::Core::Filter
{
public:
    explicit Source(const std::string& name) : Filter(name, true), out("out", this) {}

    static const char* getTypeName() { return "TestSource"; }
    const char* getType() const override { return getTypeName(); }

    void queue(const T& value, double time)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queued.push_back({value, time});
    }

    void processData() override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_queued.empty())
            return;
        out.data() = _queued.front().first;
        out.flush(_queued.front().second);
        _queued.pop_front();
    }

    Weft::Core::OutputPin<T> out;

private:
    std::mutex _mutex;
    std::deque<std::pair<T, double>> _queued;
};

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
