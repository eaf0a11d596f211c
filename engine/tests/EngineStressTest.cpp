// Three flows run at full speed while other threads edit them the way a GUI
// and scripts do: relinking and retuning one input, renaming, destroying and
// re-creating blocks, stopping and starting flows, and a block stopping
// another flow from its pass. Two checked FIFO links (one blocking, one not)
// must deliver every value once and in order throughout; watchdogs fail the
// test when the links or the edits stall. Bounded in time; meant for the
// ThreadSanitizer and AddressSanitizer builds as much as the plain one.
#include "FlowTestSupport.h"
#include "Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace FlowTest
{
namespace
{

using namespace std::chrono_literals;

constexpr auto kEditTime = 12s;
// Values a producer may have in flight: the FIFO holds them all, so none is
// ever dropped.
constexpr int kWindow = 64;

// Emits 1, 2, 3, ... stamped with the value, as fast as its reader takes them.
class Sequence : public Filter
{
public:
    explicit Sequence(const std::string& name) : Filter(name, true), out("out", this) {}
    static const char* getTypeName() { return "Sequence"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override
    {
        if (out.data() - consumed.load() >= kWindow)
            return;
        ++out.data();
        out.flush(out.data());
    }
    OutputPin<int> out;
    // Set by the reader.
    std::atomic<int> consumed{0};
};

// Takes the values of a Sequence and counts every one that is not the next.
class Checker : public Filter
{
public:
    explicit Checker(const std::string& name) : Filter(name, true), in("in", this) {}
    static const char* getTypeName() { return "Checker"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override
    {
        while (in.updateData())
        {
            const double when = in.getWhen();
            const int value = in.data(true);
            if (value != last + 1 || when != value)
                ++bad;
            last = value;
            if (source)
                source->consumed = value;
        }
    }
    InputPin<int> in;
    Sequence* source = nullptr;
    std::atomic<int> bad{0};
    // The last value taken; read by the watchdog.
    std::atomic<int> last{0};
};

class EngineStressTest : public FlowFixture
{
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        flowManager->getFilterFactory().registerFactory(_sequenceFactory);
        flowManager->getFilterFactory().registerFactory(_checkerFactory);
    }

    template <class X> X& make(FilterManager& flow, const std::string& name)
    {
        return create<X>(flow, name);
    }

    FilterFactory<Sequence> _sequenceFactory{Component, Version};
    FilterFactory<Checker> _checkerFactory{Component, Version};
};

// Runs step until stop, counting rounds.
std::thread loop(std::atomic<bool>& stop, std::atomic<long long>& rounds,
                 std::function<void(int round)> step)
{
    return std::thread(
        [&stop, &rounds, step]
        {
            for (int round = 0; !stop; ++round)
            {
                step(round);
                ++rounds;
            }
        });
}

TEST_F(EngineStressTest, FlowsKeepTheirValuesWhileEverythingIsEdited)
{
    FilterManager& p = flowManager->createFilterManager("P");
    FilterManager& q = flowManager->createFilterManager("Q");
    FilterManager& r = flowManager->createFilterManager("R");

    // The checked links: P to Q blocking, P to R not.
    Sequence& toQ = make<Sequence>(p, "toQ");
    Sequence& toR = make<Sequence>(p, "toR");
    Checker& inQ = make<Checker>(q, "inQ");
    Checker& inR = make<Checker>(r, "inR");
    for (Checker* checker : {&inQ, &inR})
        checker->in.setBufferProperties(kWindow, false);
    inR.in.setIsBlocking(false);
    inQ.source = &toQ;
    inR.source = &toR;
    toQ.out.addTarget(inQ.in);
    toR.out.addTarget(inR.in);

    // The edited input and its candidate sources in each flow.
    Reader& edited = make<Reader>(q, "edited");
    Counter& fromP = make<Counter>(p, "fromP");
    Counter& fromQ = make<Counter>(q, "fromQ");
    Counter& fromR = make<Counter>(r, "fromR");
    Counter* sources[] = {&fromP, &fromQ, &fromR};

    // A block of R stops and starts Q; one of Q looks up blocks of its own flow.
    Block& remote = make<Block>(r, "remote");
    remote.onProcess = [&q](Block& self)
    {
        if (self.passes % 200 == 0)
            q.stop();
        else if (self.passes % 200 == 100)
            q.start();
    };
    Block& looker = make<Block>(q, "looker");
    std::atomic<long long> seen{0};
    looker.onProcess = [&q, &seen](Block&)
    {
        if (q.hasFilter("churn") || q.hasFilter("churned"))
            ++seen;
    };

    std::atomic<bool> stop{false};
    std::atomic<long long> edits{0};
    const auto checked = [&] { return (long long)inQ.last + inR.last; };
    const auto release = [&]
    {
        stop = true;
        for (FilterManager* flow : {&p, &q, &r})
            flow->enableBlocking(false);
    };
    Watchdog linksDog(10s, "the checked links", release, checked);
    Watchdog editsDog(10s, "the edits", release, [&] { return (long long)edits; });

    flowManager->startFilterManagers();
    std::vector<std::thread> threads;
    // Relinks the edited input among the three sources, synchronously and not.
    threads.push_back(loop(stop, edits,
                           [&](int round)
                           {
                               edited.in.detach();
                               try
                               {
                                   sources[round % 3]->out.addTarget(edited.in, round % 2 == 0);
                               }
                               catch (const Poco::ExistsException&)
                               {
                                   // The churner linked it first.
                               }
                           }));
    // Retunes it, and refreshes and names a source's targets.
    threads.push_back(loop(stop, edits,
                           [&](int round)
                           {
                               edited.in.setBufferProperties(1 + round % 5, round % 2 == 0);
                               edited.in.setIsBlocking(round % 3 != 0);
                               sources[round % 3]->out.updateTargets();
                               (void)sources[round % 3]->out.targetsName();
                           }));
    // Renames the edited block and a source in another flow.
    threads.push_back(loop(stop, edits,
                           [&](int round)
                           {
                               const bool even = round % 2 == 0;
                               q.renameFilter(even ? "edited" : "edited2",
                                              even ? "edited2" : "edited");
                               r.renameFilter(even ? "fromR" : "fromR2", even ? "fromR2" : "fromR");
                           }));
    // Creates a block in Q, links it to the edited input, renames and destroys it.
    threads.push_back(loop(stop, edits,
                           [&](int)
                           {
                               Counter& churn = make<Counter>(q, "churn");
                               try
                               {
                                   churn.out.addTarget(edited.in);
                               }
                               catch (const Poco::ExistsException&)
                               {
                                   // The relinker linked it first.
                               }
                               q.renameFilter("churn", "churned");
                               q.destroyFilter("churned");
                           }));
    // Stops and starts each flow in turn.
    threads.push_back(loop(stop, edits,
                           [&](int round)
                           {
                               FilterManager* flows[] = {&p, &q, &r};
                               FilterManager& flow = *flows[round % 3];
                               flow.stop();
                               std::this_thread::sleep_for(1ms);
                               flow.start();
                               std::this_thread::sleep_for(2ms);
                           }));

    std::this_thread::sleep_for(kEditTime);
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    // R first: its block would start Q again.
    r.stop();
    flowManager->stopFilterManagers();

    RecordProperty("edits", std::to_string(edits));
    RecordProperty("checkedValues", std::to_string(checked()));
    EXPECT_FALSE(linksDog.hasFired());
    EXPECT_FALSE(editsDog.hasFired());
    EXPECT_EQ(inQ.bad, 0);
    EXPECT_EQ(inR.bad, 0);
    EXPECT_GT(inQ.last, kWindow);
    EXPECT_GT(inR.last, kWindow);
    EXPECT_GT(edits, 100);
    EXPECT_GT(remote.passes, 200);
}

} // namespace
} // namespace FlowTest
