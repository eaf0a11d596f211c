// Bytes per second through the TCP receiver ("readBufferSize" 1024) in a
// running flow, fed by a sender thread on 127.0.0.1, beside a plain socket
// read loop with the same 1024-byte reads. The block takes at most 1024
// bytes per pass, so its figure is bounded by the flow's pass rate.
#include "Weft/Blocks/IoNet/FilterTCPReceiver.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterFactory.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Net/StreamSocket.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace
{

using namespace Weft::Core;
using Clock = std::chrono::steady_clock;

// Counts the bytes of the values it takes.
class ByteCounter : public Filter
{
public:
    explicit ByteCounter(const std::string& name) : Filter(name, true), in("in", this) {}
    static const char* getTypeName() { return "ByteCounter"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override
    {
        while (in.updateData())
            bytes += static_cast<long long>(in.data(true).size());
    }
    InputPin<std::string> in;
    std::atomic<long long> bytes{0};
};

// Writes 1024-byte blocks to port until stopped; a full socket buffer makes
// it wait for the reader.
class Feeder
{
public:
    explicit Feeder(Poco::UInt16 port)
    {
        _thread = std::thread(
            [this, port]
            {
                Poco::Net::StreamSocket socket;
                socket.connect(Poco::Net::SocketAddress("127.0.0.1", port));
                socket.setSendTimeout(Poco::Timespan(0, 100000));
                const std::string block(1024, 'b');
                while (!_stop)
                {
                    try
                    {
                        socket.sendBytes(block.data(), static_cast<int>(block.size()));
                    }
                    catch (const Poco::TimeoutException&)
                    {
                    }
                    catch (const Poco::IOException&)
                    {
                        return; // the reader closed
                    }
                }
            });
    }
    ~Feeder()
    {
        _stop = true;
        _thread.join();
    }

private:
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

Poco::UInt16 freePort()
{
    return Poco::Net::ServerSocket(Poco::Net::SocketAddress("127.0.0.1", 0)).address().port();
}

void BM_TcpReceiverInAFlow(benchmark::State& state)
{
    FlowManager flows;
    FilterFactory<Weft::Blocks::FilterTCPReceiver> receiverFactory{"Bench", "1.0.0"};
    FilterFactory<ByteCounter> counterFactory{"Bench", "1.0.0"};
    flows.getFilterFactory().registerFactory(receiverFactory);
    flows.getFilterFactory().registerFactory(counterFactory);
    FilterManager& flow = flows.createFilterManager("A");
    Filter& receiver =
        flow.createFilter("r", "FilterTCPReceiver", "Bench", "1.0.0", FactoryResolver::Exact);
    auto& counter = static_cast<ByteCounter&>(
        flow.createFilter("c", "ByteCounter", "Bench", "1.0.0", FactoryResolver::Exact));
    receiver.getOutputPin("string").addTarget(counter.in);
    const Poco::UInt16 port = freePort();
    receiver.getProperty("port").deSerialize(std::to_string(port));
    receiver.getProperty("open").deSerialize("1");
    {
        Feeder feeder(port);
        flows.startFilterManagers();
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // steady state
        double seconds = 0;
        long long bytes = 0;
        for (auto _ : state)
        {
            const long long bytes0 = counter.bytes;
            const Clock::time_point start = Clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            bytes += counter.bytes - bytes0;
            seconds += elapsed;
            state.SetIterationTime(elapsed);
        }
        state.counters["bytes/s"] = benchmark::Counter(double(bytes) / seconds);
        // Stopping the flow first lets the feeder's last sends time out.
        flows.stopFilterManagers();
    }
    receiver.getProperty("open").deSerialize("0");
    flows.clearFilterManagers();
}

// The same stream read by a plain loop of 1024-byte reads.
void BM_PlainSocketReadLoop(benchmark::State& state)
{
    Poco::Net::ServerSocket server(Poco::Net::SocketAddress("127.0.0.1", 0));
    Feeder feeder(server.address().port());
    Poco::Net::StreamSocket connection = server.acceptConnection();
    char buffer[1024];
    long long bytes = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        bytes += connection.receiveBytes(buffer, sizeof buffer);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["bytes/s"] = benchmark::Counter(double(bytes) / seconds);
    // Unblocks the feeder's sends, which then time out as it stops.
    connection.close();
}

BENCHMARK(BM_TcpReceiverInAFlow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSocketReadLoop);

} // namespace

BENCHMARK_MAIN();
