// A source block of the tests' own, for inputs the harness does not feed: it
// sends queued values, one per pass, and may be fed from the test thread
// while its flow runs.
#pragma once

#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"

#include <deque>
#include <mutex>
#include <string>
#include <utility>

namespace BlockTest
{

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

} // namespace BlockTest
