// The sensor hub's road of one event, measured against the wire's bound
// (2,000,000 baud / 10 bits = 200,000 B/s, about 14,000 packets of 14 bytes
// per second):
// - the driver's decoding of one data frame into an event (no I/O);
// - one chip register read through the bridge board over a pseudo-terminal;
// - events per second from the chip fake through the bridge board into the
//   device client's events listener (the driver's poll, as the device block
//   runs it each pass), and on into the accelerometer block of a running
//   flow, which sends one event per pass;
// - an idle poll: one status read (8 bytes out, 9 back).
#include "Hub/BlockKX5170.h"
#include "Hub/DeviceClientKx5170.h"
#include "Hub/HostAdapterClient.h"
#include "Hub/SensorBlocks.h"
#include "HubFake/BridgePeer.h"
#include "HubFake/FakeKx5170.h"
#include "HubFake/Packets.h"
#include "RadioFake/PtyPeer.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"

#include <Poco/Environment.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/TemporaryFile.h>

// The driver's own header has no C++ guard.
extern "C"
{
#include "Hub/kx51xx_protocol.h"
}

#include <benchmark/benchmark.h>

#include "CountingInput.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

const double kWirePacketsPerSecond = 200000.0 / 14.0;

void countEvent(const SensorEvent*, void* user)
{
    ++*static_cast<std::uint64_t*>(user);
}

void BM_DecodeOneDataFrame(benchmark::State& state)
{
    std::uint64_t events = 0;
    device_event_cb callback{&countEvent, &events};
    host_serif serif{};
    std::vector<std::uint8_t> buffer(65536);
    kx51xx_device device{};
    kx51xx_init_kx5170(&device, &serif, &callback, buffer.data(),
                       static_cast<std::uint32_t>(buffer.size()), 0);
    // The accelerometer: x, y, z in 16-bit counts.
    const std::string frame = HubFake::dataFrame(
        1, 0, 3, 123456, std::string("\x00\x08\x00\x00\x00\xF8", 6), HubFake::dataPackets(1));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            kx51xx_parse_mirror(&device.chip, bytes, static_cast<std::uint32_t>(frame.size())));
    if (events != static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("a frame gave no event");
    const double packets = double(frame.size()) / 14.0;
    state.counters["packets/s"] =
        benchmark::Counter(double(state.iterations()) * packets, benchmark::Counter::kIsRate);
    state.counters["x wire bound"] = benchmark::Counter(
        double(state.iterations()) * packets / kWirePacketsPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeOneDataFrame);

// The chip behind the bridge board on a pseudo-terminal, booted.
struct BridgeRig
{
    BridgeRig()
        : chip(std::make_shared<HubFake::FakeKx5170>()),
          peer(std::make_shared<HubFake::BridgePeer>(chip))
    {
        chip->firmware().setSample(1, std::string("\x00\x08\x00\x00\x00\xF8", 6));
        adapter.setPort(peer.slavePath());
        adapter.open();
        client = std::make_unique<Hub::DeviceClientKx5170>(adapter, "", "", "", false);
        client->start();
    }
    std::shared_ptr<HubFake::FakeKx5170> chip;
    RadioFake::PtyPeer peer;
    Hub::HostAdapterClientUartSpiBridge adapter;
    std::unique_ptr<Hub::DeviceClientKx5170> client;
};

void BM_RegisterReadThroughTheBridge(benchmark::State& state)
{
    BridgeRig rig;
    std::uint8_t value = 0;
    for (auto _ : state)
        rig.adapter.getAdapter().readReg(0, &value, 1);
    if (value != 0x91)
        state.SkipWithError("the identity did not read");
}
BENCHMARK(BM_RegisterReadThroughTheBridge)->UseRealTime();

class CountingListener : public Hub::SensorEventsListener
{
public:
    void onSensorEvent(const SensorEvent*) override { ++events; }
    std::uint64_t events = 0;
};

// The firmware streams each sensor at most every millisecond: the argument
// is the number of sensors streaming at that period.
void BM_EventsThroughTheBridge(benchmark::State& state)
{
    BridgeRig rig;
    CountingListener listener;
    rig.client->setSensorEventsListener(&listener);
    const int sensors[] = {1, 2, 4, 3};
    for (int i = 0; i < state.range(0); ++i)
    {
        rig.client->setSensorPeriodUs(sensors[i], 1000);
        rig.client->startSensor(sensors[i]);
    }
    for (auto _ : state)
        rig.client->pollEvents();
    state.counters["events/s"] =
        benchmark::Counter(double(listener.events), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EventsThroughTheBridge)->Arg(1)->Arg(4)->UseRealTime()->MinTime(1.0);

// The device block on the bridge's port (no firmware check) and the
// accelerometer block at 1 ms, in a flow whose passes follow each other
// without a pause; an SDK folder holds the chip's images.
void BM_EventsIntoTheAccelerometerBlock(benchmark::State& state)
{
    Poco::TemporaryFile sdk;
    Poco::File(sdk.path() + "/bin").createDirectories();
    Poco::FileOutputStream(sdk.path() + "/bin/default.flash.m0.bin") << std::string(64, '\x5A');
    Poco::FileOutputStream(sdk.path() + "/bin/default.sram.m0.bin") << std::string(32, '\x33');
    Poco::FileOutputStream(sdk.path() + "/bin/default.sram.kpx4.bin") << std::string(16, '\x44');
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", sdk.path());
    auto chip = std::make_shared<HubFake::FakeKx5170>();
    chip->firmware().setSample(1, std::string("\x00\x08\x00\x00\x00\xF8", 6));
    chip->firmware().setPing(1, 1);
    RadioFake::PtyPeer peer(std::make_shared<HubFake::BridgePeer>(chip));

    Weft::Core::FlowManager flowManager;
    Weft::Core::FilterManager& flow = flowManager.createFilterManager("bench");
    flow.setMinPeriod(0);
    Hub::BlockKX5170 device("D");
    Hub::BlockAccelerometer accelerometer("A");
    flow.injectFilter(device);
    flow.injectFilter(accelerometer);
    device.getOutputPin("deviceHandle").addTarget(accelerometer.getInputPin("deviceHandle"));
    CountingInput data;
    accelerometer.getOutputPin("data").addTarget(data);
    device.getProperty("SerialPort").deSerialize(peer.slavePath());
    device.getProperty("FlashBridgeImage").deSerialize("0");
    device.getProperty("Connected").deSerialize("1");
    accelerometer.getProperty("Period").deSerialize("1");
    accelerometer.getProperty("Enabled").deSerialize("1");
    flow.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const std::uint64_t before = data.count;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        std::this_thread::sleep_for(std::chrono::seconds(1));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::uint64_t events = data.count - before;
    flow.stop();
    if (events == 0)
        state.SkipWithError("no event reached the block");
    state.counters["events/s"] = double(events) / seconds;

    accelerometer.getOutputPin("data").removeTarget(data);
    device.getProperty("Connected").deSerialize("0");
    flow.extractFilter(accelerometer);
    flow.extractFilter(device);
}
BENCHMARK(BM_EventsIntoTheAccelerometerBlock)->Iterations(3)->UseRealTime();

void BM_IdlePoll(benchmark::State& state)
{
    BridgeRig rig;
    for (auto _ : state)
        rig.client->pollEvents();
}
BENCHMARK(BM_IdlePoll)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
