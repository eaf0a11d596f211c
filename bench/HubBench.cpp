// The sensor hub's road of one event, measured against the wire's bound
// (2,000,000 baud / 10 bits = 200,000 B/s, about 14,000 packets of 14 bytes
// per second):
// - the driver's decoding of one data frame into an event (no I/O);
// - one chip register read through the bridge board over a pseudo-terminal;
// - events per second from the chip fake through the bridge board into the
//   device client's events listener (the driver's poll, as the device block
//   runs it each pass);
// - an idle poll: one status read (8 bytes out, 9 back).
#include "Hub/DeviceClientKx5170.h"
#include "Hub/HostAdapterClient.h"
#include "HubFake/BridgePeer.h"
#include "HubFake/FakeKx5170.h"
#include "HubFake/Packets.h"
#include "RadioFake/PtyPeer.h"

// The driver's own header has no C++ guard.
extern "C"
{
#include "Hub/kx51xx_protocol.h"
}

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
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

void BM_IdlePoll(benchmark::State& state)
{
    BridgeRig rig;
    for (auto _ : state)
        rig.client->pollEvents();
}
BENCHMARK(BM_IdlePoll)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
