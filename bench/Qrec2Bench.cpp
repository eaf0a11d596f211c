// The QREC2 block reading a 200 Hz logger stream through a pseudo-terminal
// in a running flow, at minimum periods 0 and 5 ms: frames out per second,
// bytes waiting in the block's receive buffer after 10 s, how many frames the
// newest output is behind the newest sent (the rest of the backlog waits in
// the terminal's queue, or was lost when it overflowed), and the time from
// the peer's write of a frame to the flush of its values (p50, p99). The
// block reads one byte per pass, so it keeps up only while the flow makes
// 27 passes per frame (5400 per second at 200 Hz); a frame also waits for
// the first byte of the next one.
#include "Weft/Blocks/Qrec2/QREC2BT.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"

#include "RadioFake/FakeQrec2.h"
#include "RadioFake/PtyPeer.h"

#include <Poco/Timestamp.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using Weft::Blocks::Qrec2::QREC2BT;

constexpr int kRate = 200;
constexpr std::chrono::seconds kRun{10};

// The logger model, noting when each frame counter went out.
class TimedLogger : public RadioFake::DeviceModel
{
public:
    std::string feed(const std::string& bytes, Poco::Timestamp now) override
    {
        return _logger.feed(bytes, now);
    }
    std::string tick(Poco::Timestamp now) override
    {
        const int before = _logger.counter();
        std::string out = _logger.tick(now);
        std::lock_guard<std::mutex> lock(_mutex);
        for (int counter = before; counter != _logger.counter(); counter = (counter + 1) & 0xFFFF)
            _sent[counter] = now;
        return out;
    }
    long long framesSent()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return static_cast<long long>(_sent.size());
    }
    bool sentAt(int counter, Poco::Timestamp& when)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        const auto found = _sent.find(counter);
        if (found == _sent.end())
            return false;
        when = found->second;
        return true;
    }

private:
    RadioFake::FakeQrec2 _logger{kRate};
    std::mutex _mutex; // guards _sent: the peer thread writes, the flow reads
    std::map<int, Poco::Timestamp> _sent;
};

// Notes when each frame count reaches it, in the same pass as the flush.
class Sink : public Weft::Core::Filter
{
public:
    explicit Sink(TimedLogger& logger) : Filter("sink", true), frame("Frame", this), _logger(logger)
    {
        frame.setIsBlocking(false);
    }
    const char* getType() const override { return "Sink"; }
    void processData() override
    {
        if (!frame.updateData())
            return;
        lastCount = static_cast<long long>(frame.data(true)(0, 0));
        const int counter = static_cast<int>(lastCount & 0xFFFF);
        Poco::Timestamp sent;
        if (_logger.sentAt(counter, sent))
            latencies.push_back(static_cast<double>(Poco::Timestamp() - sent) / 1000.0);
    }

    Weft::Core::InputPin<CvxMatrixXd> frame;
    std::vector<double> latencies; // milliseconds
    long long lastCount = 0;

private:
    TimedLogger& _logger;
};

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

void BM_Qrec2Stream(benchmark::State& state)
{
    const unsigned period = static_cast<unsigned>(state.range(0));
    for (auto _ : state)
    {
        auto logger = std::make_shared<TimedLogger>();
        RadioFake::PtyPeer peer(logger);
        Weft::Core::FlowManager flowManager;
        Weft::Core::FilterManager& flow = flowManager.createFilterManager("bench");
        QREC2BT block("logger");
        Sink sink(*logger);
        flow.injectFilter(block);
        flow.injectFilter(sink);
        static_cast<Weft::Core::OutputPin<CvxMatrixXd>&>(block.getOutputPin("Frame"))
            .addTarget(sink.frame);
        block.getProperty("Port").deSerialize(peer.slavePath());
        block.getProperty("Connect").deSerialize("1");
        flow.setMinPeriod(period);
        flowManager.startFilterManagers();
        std::this_thread::sleep_for(kRun);
        flowManager.stopFilterManagers();
        const std::size_t backlog = block.getBacklog();
        // Counters start at 0: the newest sent is framesSent() - 1.
        const long long behind = logger->framesSent() - 1 - sink.lastCount;
        block.getProperty("Connect").deSerialize("0");
        flow.extractFilter(sink);
        flow.extractFilter(block);
        state.counters["frames_out_per_s"] =
            static_cast<double>(sink.latencies.size()) / static_cast<double>(kRun.count());
        state.counters["backlog_bytes"] = static_cast<double>(backlog);
        state.counters["frames_behind"] = static_cast<double>(behind);
        state.counters["latency_p50_ms"] = percentile(sink.latencies, 0.5);
        state.counters["latency_p99_ms"] = percentile(sink.latencies, 0.99);
    }
}

BENCHMARK(BM_Qrec2Stream)->Arg(0)->Arg(5)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
