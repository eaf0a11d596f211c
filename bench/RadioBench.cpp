// The radio road of one sample, measured:
// - decoding a 22-byte frame of generations 4 and 3 into the pins, beside a
//   hand-written decode of the same bytes into the same matrices, with the
//   heap allocations per frame (the 16-byte generation-2 frame is in
//   PodDecodeBench);
// - the latency from the peer's write of a frame to the pin flush of the
//   block in a running flow, over a pseudo-terminal, at 16 pods x 100 Hz
//   (generation 2) and 5 pods x 200 Hz (generation 3), beside a bare write
//   and read pair on a pseudo-terminal; and the frames per second the block
//   delivers reading one frame per pass;
// - bytes per second through SerialChannel::read against read() on the same
//   pseudo-terminal.
#include "Poco/DeviceIO/Serial/SerialChannel.h"
#include "Tidelink/ControllerV2Factory.h"
#include "Weft/Blocks/PodBlocks/ControllerSource.h"
#include "Weft/Blocks/PodBlocks/PodSerials.h"
#include "Weft/Blocks/Tmbl2/FilterTMBL2.h"
#include "Weft/Blocks/Tmbl3/FilterTMBL3.h"
#include "Weft/Blocks/Tmbl4/FilterTMBL4.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include "PodBlockTest/RadioRig.h"
#include "RadioFake/PtyPeer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "PodDecodeRig.h"

namespace
{

using SteadyClock = std::chrono::steady_clock;
using Output = Weft::Core::OutputPin<CvxMatrixXd>;

constexpr unsigned kPod = 0xA00012;

std::string podPin(const std::string& base, unsigned serial)
{
    return base + "#0x" + Weft::Blocks::PodBlocks::podSerialText(serial);
}

// --- Decoding -------------------------------------------------------------

// The block's sensor outputs, for the hand-written decode to write into.
template <class Block> std::vector<Output*> sensorsOf(Block& block)
{
    std::vector<Output*> sensors;
    for (const char* base : {"3a", "3m", "3g"})
        sensors.push_back(&static_cast<Output&>(block.getOutputPin(podPin(base, kPod))));
    return sensors;
}

// The nine signed words of a 22-byte payload.
struct Words
{
    explicit Words(const std::string& bytes)
    {
        for (int i = 0; i < 9; ++i)
            w[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[3 + 2 * i]) << 8 |
                                             static_cast<unsigned char>(bytes[4 + 2 * i]));
    }
    int w[9];
};

// Generation 4: accelerometer in sixteenths, twelve-bit magnetometer.
void handDecode4(const std::string& bytes, std::vector<Output*>& sensors)
{
    const Words words(bytes);
    const auto b = [&bytes](int at) { return static_cast<unsigned char>(bytes[at]); };
    CvxMatrixXd& acc = sensors[0]->data();
    acc(0, 0) = -(words.w[1] / 16);
    acc(0, 1) = words.w[0] / 16;
    acc(0, 2) = -(words.w[2] / 16);
    CvxMatrixXd& mag = sensors[1]->data();
    mag(0, 0) = (b(9) & 0x0F) * 256 + b(10);
    mag(0, 1) = -((b(11) & 0x0F) * 256 + b(12));
    mag(0, 2) = (b(13) & 0x0F) * 256 + b(14);
    CvxMatrixXd& gyro = sensors[2]->data();
    gyro(0, 0) = -words.w[6];
    gyro(0, 1) = -words.w[7];
    gyro(0, 2) = words.w[8];
}

// Generation 3 of the current layout: the words as they come.
void handDecode3(const std::string& bytes, std::vector<Output*>& sensors)
{
    const Words words(bytes);
    for (int sensor = 0; sensor < 3; ++sensor)
    {
        CvxMatrixXd& value = sensors[static_cast<std::size_t>(sensor)]->data();
        for (int axis = 0; axis < 3; ++axis)
            value(0, axis) = words.w[3 * sensor + axis];
    }
}

const std::string kPayload22("\x00\x00\x00\x00\x10\x00\x10\x00\x10\x00\x01\x00\x02\x00\x03\x00"
                             "\x01\x00\x02\x00\x03\x0F",
                             22);

using HandDecode = void (*)(const std::string& bytes, std::vector<Output*>& sensors);

// The block's own decode of a pod of the generation.
template <class Block> void decodeFrames(benchmark::State& state, int generation)
{
    PodDecodeRig<Block> rig(generation, 2, 0, kPayload22);
    for (auto _ : state)
        rig.block.decodeFrame(rig.nextPayload());
    countAllocations(state, [&] { rig.block.decodeFrame(rig.nextPayload()); });
}

// The hand-written decode of the same frames into the block's outputs.
template <class Block> void handDecodeFrames(benchmark::State& state, int generation,
                                             HandDecode handDecode)
{
    PodDecodeRig<Block> rig(generation, 2, 0, kPayload22);
    std::vector<Output*> sensors = sensorsOf(rig.block);
    for (auto _ : state)
    {
        handDecode(rig.nextPayload(), sensors);
        benchmark::ClobberMemory();
    }
    countAllocations(state, [&] { handDecode(rig.nextPayload(), sensors); });
}

void BM_Decode4(benchmark::State& state)
{
    decodeFrames<Weft::Blocks::Tmbl4::FilterTMBL4>(state, 4);
}

void BM_HandDecode4(benchmark::State& state)
{
    handDecodeFrames<Weft::Blocks::Tmbl4::FilterTMBL4>(state, 4, handDecode4);
}

void BM_Decode3(benchmark::State& state)
{
    decodeFrames<Weft::Blocks::Tmbl3::FilterTMBL3>(state, 3);
}

void BM_HandDecode3(benchmark::State& state)
{
    handDecodeFrames<Weft::Blocks::Tmbl3::FilterTMBL3>(state, 3, handDecode3);
}

// --- Latency over a pseudo-terminal ----------------------------------------

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

// Notes when each (slot, 16-bit frame number) went out of the peer.
class SendTimes
{
public:
    void sent(const std::string& bytes)
    {
        const auto now = SteadyClock::now();
        std::lock_guard<std::mutex> lock(_mutex);
        _pending += bytes;
        const std::string prefix("\x55\xAA\x55\xAA\x01", 5);
        for (;;)
        {
            const auto start = _pending.find(prefix);
            if (start == std::string::npos || _pending.size() < start + 5 + 3)
                break;
            const auto b = [&](std::size_t i)
            { return static_cast<unsigned char>(_pending[start + 5 + i]); };
            _times[b(0) << 16 | b(1) << 8 | b(2)] = now;
            _pending.erase(0, start + 5 + 3);
        }
    }
    bool find(int key, SteadyClock::time_point& when) const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        const auto found = _times.find(key);
        if (found == _times.end())
            return false;
        when = found->second;
        return true;
    }

private:
    mutable std::mutex _mutex; // guards the members below
    std::string _pending;
    std::map<int, SteadyClock::time_point> _times;
};

// An input of no block that notes when a pod's frame number reached it.
class FlushProbe : public Weft::Core::InputPin<CvxMatrixXd>
{
public:
    FlushProbe(int slot, const SendTimes& sends, std::vector<double>& latencies, std::mutex& mutex)
        : Pin("", nullptr), InputPin("", nullptr), _slot(slot), _sends(sends),
          _latencies(latencies), _mutex(mutex)
    {
    }
    void pushData(const Weft::Core::TimeStampedData<CvxMatrixXd>& value) override
    {
        const auto now = SteadyClock::now();
        const int number = static_cast<int>(value.data(0, 0)) & 0xFFFF;
        SteadyClock::time_point sent;
        if (_sends.find(_slot << 16 | number, sent))
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _latencies.push_back(std::chrono::duration<double, std::micro>(now - sent).count());
        }
        InputPin::pushData(value);
    }

private:
    int _slot;
    const SendTimes& _sends;
    std::vector<double>& _latencies;
    std::mutex& _mutex;
};

// A block of a running flow streaming pods of the controller model behind a
// pseudo-terminal, each pod's frame number probed.
template <class Block> void streamLatency(benchmark::State& state, int generation, int pods, int hz)
{
    auto controller = std::make_shared<RadioFake::FakeController>(2, 1, 0, 0xA12345);
    std::vector<unsigned> serials;
    std::string serialText;
    for (int i = 0; i < pods; ++i)
    {
        serials.push_back(0xA00020 + static_cast<unsigned>(i));
        controller->addPod(RadioFake::FakePod(generation, serials.back(), 0, 0, 2, 0));
        serialText += Weft::Blocks::PodBlocks::podSerialText(serials.back()) + " ";
    }
    RadioFake::PtyPeer peer(controller);
    const std::string port = peer.slavePath();
    Weft::Blocks::PodBlocks::ControllerSource::Scope source(
        [port]
        {
            return Weft::Blocks::PodBlocks::ControllerSource::Factories{
                new Tidelink::ControllerV2Factory(port, "bench")};
        });
    Weft::Core::FlowManager flowManager;
    Weft::Core::FilterManager& flow = flowManager.createFilterManager("bench");
    flow.setMinPeriod(0);
    Block block("pods");
    flow.injectFilter(block);
    block.getProperty("Frequency").deSerialize(std::to_string(hz));
    block.getProperty("serial").deSerialize(serialText);
    block.getProperty("connection").deSerialize("1");
    block.getProperty("transmission").deSerialize("1");

    SendTimes sends;
    peer.observeSends([&sends](const std::string& bytes) { sends.sent(bytes); });
    std::vector<double> latencies;
    std::mutex latencyMutex;
    std::vector<std::unique_ptr<FlushProbe>> probes;
    std::vector<Output*> frames;
    for (unsigned serial : serials)
    {
        const int slot = peer.withController([serial](RadioFake::FakeController& c)
                                             { return c.pod(serial)->slot(); });
        probes.push_back(std::make_unique<FlushProbe>(slot, sends, latencies, latencyMutex));
        frames.push_back(&static_cast<Output&>(block.getOutputPin(podPin("FrameNb", serial))));
        frames.back()->addTarget(*probes.back());
    }
    flow.start();
    std::size_t flushed = 0;
    double seconds = 0;
    for (auto _ : state)
    {
        const auto start = SteadyClock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        seconds += std::chrono::duration<double>(SteadyClock::now() - start).count();
    }
    flow.stop();
    {
        std::lock_guard<std::mutex> lock(latencyMutex);
        flushed = latencies.size();
        state.counters["p50_us"] = percentile(latencies, 0.50);
        state.counters["p99_us"] = percentile(latencies, 0.99);
    }
    state.counters["offered_frames/s"] = pods * hz;
    state.counters["delivered_frames/s"] = static_cast<double>(flushed) / seconds;
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i]->removeTarget(*probes[i]);
    block.getProperty("connection").deSerialize("0");
    flow.extractFilter(block);
}

void BM_Latency16PodsAt100Hz(benchmark::State& state)
{
    streamLatency<Weft::Blocks::Tmbl2::FilterTMBL2>(state, 2, 16, 100);
}

void BM_Latency5PodsAt200Hz(benchmark::State& state)
{
    streamLatency<Weft::Blocks::Tmbl3::FilterTMBL3>(state, 3, 5, 200);
}

// A pseudo-terminal pair in raw mode.
struct Pty
{
    Pty()
    {
        char name[256] = {};
        ::openpty(&master, &slave, name, nullptr, nullptr);
        path = name;
        for (int fd : {master, slave})
        {
            termios raw;
            ::tcgetattr(fd, &raw);
            cfmakeraw(&raw);
            ::tcsetattr(fd, TCSANOW, &raw);
        }
    }
    ~Pty()
    {
        ::close(slave);
        ::close(master);
    }
    int master = -1;
    int slave = -1;
    std::string path;
};

// The floor: one frame's bytes written on the master and read on the slave.
void BM_PtyWriteReadFloor(benchmark::State& state)
{
    Pty pty;
    const std::string frame(21, '\x55');
    char buffer[64];
    std::vector<double> times;
    for (auto _ : state)
    {
        const auto start = SteadyClock::now();
        ::write(pty.master, frame.data(), frame.size());
        std::size_t got = 0;
        while (got < frame.size())
        {
            const ssize_t n = ::read(pty.slave, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        times.push_back(
            std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count());
    }
    state.counters["p50_us"] = percentile(times, 0.50);
    state.counters["p99_us"] = percentile(times, 0.99);
}

// --- Channel overhead -------------------------------------------------------

// Writes to the master without pause until stopped.
class Flood
{
public:
    explicit Flood(int fd) : _fd(fd), _thread([this] { run(); }) {}
    ~Flood()
    {
        _stop = true;
        _thread.join();
    }

private:
    void run()
    {
        const std::string chunk(4096, '\x2A');
        while (!_stop)
        {
            pollfd ready{_fd, POLLOUT, 0};
            if (::poll(&ready, 1, 10) > 0)
                benchmark::DoNotOptimize(::write(_fd, chunk.data(), chunk.size()));
        }
    }
    int _fd;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

void BM_RawRead(benchmark::State& state)
{
    Pty pty;
    ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    Flood flood(pty.master);
    char buffer[4096];
    std::int64_t bytes = 0;
    for (auto _ : state)
    {
        const ssize_t n = ::read(pty.slave, buffer, sizeof buffer);
        if (n > 0)
            bytes += n;
    }
    state.SetBytesProcessed(bytes);
}

void BM_SerialChannelRead(benchmark::State& state)
{
    Pty pty;
    ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    using namespace Poco::DeviceIO::Serial;
    // The settings of a generation-2 controller's channel.
    Poco::AutoPtr<SerialChannel> channel(new SerialChannel(
        new SerialConfig(pty.path, -1, 8, 'N', 0, 0, 0, 19, 25, false, 4, 4096, 100)));
    Flood flood(pty.master);
    char buffer[4096];
    std::int64_t bytes = 0;
    for (auto _ : state)
        bytes += channel->read(buffer, sizeof buffer);
    state.SetBytesProcessed(bytes);
}

} // namespace

BENCHMARK(BM_Decode4);
BENCHMARK(BM_HandDecode4);
BENCHMARK(BM_Decode3);
BENCHMARK(BM_HandDecode3);
BENCHMARK(BM_PtyWriteReadFloor);
BENCHMARK(BM_Latency16PodsAt100Hz)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Latency5PodsAt200Hz)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead);
BENCHMARK(BM_SerialChannelRead);
BENCHMARK_MAIN();
