// Source blocks of the tests' own, for inputs the harness does not feed.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"

#include <deque>
#include <mutex>
#include <string>
#include <utility>

namespace BlockTest
{

// Sends queued values, one per pass; may be fed from the test thread while
// its flow runs.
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

// Sends a new 1 x 1 matrix every pass (1, 2, 3 ..., stamped with the same
// number), so that a block downstream has work in every pass of its flow.
class Ticker : public Weft::Core::Filter
{
public:
    Ticker() : Filter("ticker", true), out("out", this) {}
    const char* getType() const override { return "TestTicker"; }
    void processData() override
    {
        out.data() = CvxMatrixXd::Constant(1, 1, ++_count);
        out.flush(_count);
    }

    Weft::Core::OutputPin<CvxMatrixXd> out;

private:
    double _count = 0;
};

} // namespace BlockTest
