// Blocks that move 1x3 matrices through flows, for the tests and the
// benchmark: a source that emits (n, n, n) stamped n on its n-th pass, and a
// block that adds 1 to every element and keeps the time stamp, with one that
// also counts what it passes on; and a counter and a reader of plain ints for
// the tests that edit running flows.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <atomic>
#include <string>

namespace FlowTest
{

// Counts one more on a counter only this block's passes write: a plain load
// and store, as a locked add would cost a pass more than the block's work.
inline void bump(std::atomic<long long>& counter)
{
    counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

class Source : public Weft::Core::Filter
{
public:
    explicit Source(const std::string& name) : Filter(name, true), out("out", this)
    {
        out.data() = CvxMatrixXd::Zero(1, 3);
    }

    static const char* getTypeName() { return "Source"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override
    {
        ++_count;
        out.data().setConstant(_count);
        out.flush(_count);
        bump(passes);
    }

    Weft::Core::OutputPin<CvxMatrixXd> out;
    std::atomic<long long> passes{0};

private:
    double _count = 0;
};

class Increment : public Weft::Core::Filter
{
public:
    explicit Increment(const std::string& name)
        : Filter(name, true), in("in", this), out("out", this)
    {
        out.data() = CvxMatrixXd::Zero(1, 3);
    }

    static const char* getTypeName() { return "Increment"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override { passOn(); }

    Weft::Core::InputPin<CvxMatrixXd> in;
    Weft::Core::OutputPin<CvxMatrixXd> out;

protected:
    // True when a value was passed on. Inline in both blocks' processData,
    // so that a pass costs no call more than the block's own.
    __attribute__((always_inline)) bool passOn()
    {
        if (!in.updateData())
            return false;
        const double when = in.getWhen();
        out.data() = in.data(true).array() + 1.0;
        out.flush(when);
        return true;
    }
};

// An incrementer that counts the values it passes on: the end of a chain
// that leaves its source's flow. Only there, since a count in every block
// would cost each pass a cache line a block more than its pins.
class CountingIncrement : public Increment
{
public:
    using Increment::Increment;

    static const char* getTypeName() { return "CountingIncrement"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override
    {
        if (passOn())
            bump(delivered);
    }

    std::atomic<long long> delivered{0};
};

// Counts up and flushes on every pass.
class Counter : public Weft::Core::Filter
{
public:
    explicit Counter(const std::string& name) : Filter(name, true), out("out", this) {}
    static const char* getTypeName() { return "Counter"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override
    {
        ++out.data();
        out.flush(out.data());
    }
    Weft::Core::OutputPin<int> out;
};

// Reads whatever arrives.
class Reader : public Weft::Core::Filter
{
public:
    explicit Reader(const std::string& name) : Filter(name, true), in("in", this) {}
    static const char* getTypeName() { return "Reader"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override
    {
        while (in.updateData())
        {
            in.data(true);
            bump(received);
        }
    }
    Weft::Core::InputPin<int> in;
    std::atomic<long long> received{0};
};

} // namespace FlowTest
