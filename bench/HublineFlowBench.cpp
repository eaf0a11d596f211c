// The Hubline road of one sample, measured: events per second from the fake
// hub over a pseudo-terminal, through the HBX device block and its client,
// to the accelerometer block's "data" pin in a running flow whose passes
// follow each other without a pause. The hub keeps the line full of 19-byte
// accelerometer frames (a full terminal holds the writer back), which is
// more than the 2 Mbaud line carries: 200,000 B/s / 19 B is about 10,500
// events per second; the goal is five times that, about 53,000.
#include "Hub/BlockHBX.h"
#include "Hub/SensorBlocks.h"
#include "HublineFake/FakeHub.h"
#include "RadioFake/PtyPeer.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"

#include <Poco/Environment.h>

#include <benchmark/benchmark.h>

#include "CountingInput.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

// The hub that, once streaming, sends a batch of accelerometer events with
// every turn of its peer.
class StreamingHub : public HublineFake::FakeHub
{
public:
    StreamingHub()
    {
        // Status 0, type 1, the time stamp, x 1.0 (Q11), y 0, z -1.0, accuracy 3.
        const std::string packet("\x83\x30\x00\x01\x10\x27\x00\x00\x00\x08\x00\x00\x00\xF8\x03",
                                 15);
        // More than the terminal holds: the peer's write waits for the reader.
        for (int i = 0; i < 2000; ++i)
            _batch += frame(packet);
    }
    std::string tick(Poco::Timestamp now) override
    {
        return FakeHub::tick(now) + (streaming ? _batch : std::string());
    }
    std::atomic<bool> streaming{false};

private:
    std::string _batch;
};

void BM_EventsIntoTheAccelerometerPin(benchmark::State& state)
{
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", "/nonexistent/sdk");
    Poco::Environment::set("QB_FTD2XX_LIBRARY", "/nonexistent/libftd2xx.so");
    auto hub = std::make_shared<StreamingHub>();
    hub->setSensors({1});
    RadioFake::PtyPeer peer(hub);

    Weft::Core::FlowManager flowManager;
    Weft::Core::FilterManager& flow = flowManager.createFilterManager("bench");
    flow.setMinPeriod(0);
    Hub::BlockHBX device("D");
    Hub::BlockAccelerometer accelerometer("A");
    flow.injectFilter(device);
    flow.injectFilter(accelerometer);
    device.getOutputPin("deviceHandle").addTarget(accelerometer.getInputPin("deviceHandle"));
    CountingInput data;
    accelerometer.getOutputPin("data").addTarget(data);
    device.getProperty("FirmwareImagePath").deSerialize("");
    device.getProperty("SerialPort").deSerialize(peer.slavePath());
    device.getProperty("Connected").deSerialize("1");
    accelerometer.getProperty("Period").deSerialize("1");
    flow.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    hub->streaming = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const std::uint64_t before = data.count;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        std::this_thread::sleep_for(std::chrono::seconds(1));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::uint64_t events = data.count - before;
    hub->streaming = false;
    // The rest of the last batch is read before the flow stops.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    flow.stop();
    if (events == 0)
        state.SkipWithError("no event reached the pin");
    state.counters["events/s"] = double(events) / seconds;

    accelerometer.getOutputPin("data").removeTarget(data);
    device.getProperty("Connected").deSerialize("0");
    flow.extractFilter(accelerometer);
    flow.extractFilter(device);
}
BENCHMARK(BM_EventsIntoTheAccelerometerPin)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
