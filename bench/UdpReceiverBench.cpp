// Datagrams per second through the UDP receiver in a running flow, fed as fast
// as it goes by a sender thread on 127.0.0.1. The receiver takes one datagram
// per pass, so the figure is the flow's pass rate with a datagram waiting;
// datagrams the socket buffer cannot hold are dropped by the system.
#include "Weft/Blocks/IoNet/FilterUDPReceiver.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterFactory.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace
{

using namespace Weft::Core;
using Clock = std::chrono::steady_clock;

// Counts the values it takes.
class Counter : public Filter
{
public:
    explicit Counter(const std::string& name) : Filter(name, true), in("in", this) {}
    static const char* getTypeName() { return "Counter"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override
    {
        while (in.updateData())
        {
            in.data(true);
            ++taken;
        }
    }
    InputPin<std::string> in;
    std::atomic<long long> taken{0};
};

void BM_UdpReceiverInAFlow(benchmark::State& state)
{
    const int payload = static_cast<int>(state.range(0));
    FlowManager flows;
    FilterFactory<Weft::Blocks::FilterUDPReceiver> receiverFactory{"Bench", "1.0.0"};
    FilterFactory<Counter> counterFactory{"Bench", "1.0.0"};
    flows.getFilterFactory().registerFactory(receiverFactory);
    flows.getFilterFactory().registerFactory(counterFactory);
    FilterManager& flow = flows.createFilterManager("A");
    Filter& receiver =
        flow.createFilter("r", "FilterUDPReceiver", "Bench", "1.0.0", FactoryResolver::Exact);
    auto& counter = static_cast<Counter&>(
        flow.createFilter("c", "Counter", "Bench", "1.0.0", FactoryResolver::Exact));
    receiver.getOutputPin("string").addTarget(counter.in);

    const Poco::UInt16 port =
        Poco::Net::DatagramSocket(Poco::Net::SocketAddress("127.0.0.1", 0)).address().port();
    receiver.getProperty("port").deSerialize(std::to_string(port));
    receiver.getProperty("open").deSerialize("1");

    std::atomic<bool> stop{false};
    std::thread sender(
        [&]
        {
            Poco::Net::DatagramSocket socket(Poco::Net::SocketAddress::IPv4);
            const Poco::Net::SocketAddress to("127.0.0.1", port);
            const std::string bytes(static_cast<std::size_t>(payload), 'd');
            while (!stop)
                socket.sendTo(bytes.data(), payload, to);
        });
    flows.startFilterManagers();
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // steady state

    double seconds = 0;
    long long taken = 0;
    for (auto _ : state)
    {
        const long long taken0 = counter.taken;
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        taken += counter.taken - taken0;
        seconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    stop = true;
    sender.join();
    flows.stopFilterManagers();
    receiver.getProperty("open").deSerialize("0");
    flows.clearFilterManagers();
    state.counters["datagrams/s"] = benchmark::Counter(double(taken) / seconds);
    state.counters["bytes/s"] = benchmark::Counter(double(taken) * payload / seconds);
}

BENCHMARK(BM_UdpReceiverInAFlow)
    ->Arg(16)
    ->Arg(1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
