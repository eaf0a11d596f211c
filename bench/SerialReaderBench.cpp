// Bytes per second through the serial reader block with 4096-byte frames on a
// pseudo-terminal that a writer thread keeps full, beside a plain read loop
// on the same kind of pair. A real port stops far below either: baud / 10
// bytes per second, 11 520 at 115200 baud.
#include "Util/System/DynamicLibrary.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/PluginManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{

using namespace Weft::Core;

constexpr int kFrame = 4096;

// A pseudo-terminal pair whose master a thread fills as fast as the slave's
// reader empties it.
class FedPty
{
public:
    FedPty()
    {
        char name[256] = {};
        if (::openpty(&_master, &_slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        _slavePath = name;
        for (int descriptor : {_master, _slave})
        {
            termios raw;
            ::tcgetattr(descriptor, &raw);
            cfmakeraw(&raw);
            ::tcsetattr(descriptor, TCSANOW, &raw);
        }
        // Never blocked in a write, so the writer sees the stop flag.
        ::fcntl(_master, F_SETFL, ::fcntl(_master, F_GETFL) | O_NONBLOCK);
        _writer = std::thread([this] { feed(); });
    }

    ~FedPty()
    {
        _stop = true;
        _writer.join();
        ::close(_slave);
        ::close(_master);
    }

    const std::string& slavePath() const { return _slavePath; }
    int slave() const { return _slave; }

private:
    void feed()
    {
        const std::string block(kFrame, 'x');
        while (!_stop)
        {
            pollfd entry{_master, POLLOUT, 0};
            if (::poll(&entry, 1, 20) <= 0)
                continue;
            if (::write(_master, block.data(), block.size()) < 0 && errno != EAGAIN)
                return;
        }
    }

    int _master = -1;
    int _slave = -1;
    std::string _slavePath;
    std::atomic<bool> _stop{false};
    std::thread _writer;
};

// Counts the bytes the reader sends.
class ByteCounter : public Filter
{
public:
    ByteCounter() : Filter("counter", true), in("in", this) {}
    const char* getType() const override { return "ByteCounter"; }
    void processData() override
    {
        if (in.updateData())
            bytes += static_cast<std::int64_t>(in.data(true).size());
    }

    InputPin<std::string> in;
    std::int64_t bytes = 0;
};

void BM_ReaderBlock(benchmark::State& state)
{
    FedPty pty;
    FlowManager flows;
    const std::string path = Util::System::getApplicationDirectory() + "/WeftPluginIoSerial-0.2.0" +
                             Util::System::getModuleSuffix();
    flows.getPluginManager().loadPlugin(path);
    FilterManager& flow = flows.createFilterManager("bench");
    Filter& reader = flow.createFilter("reader", "FilterRS232Reader", "IoSerial", "0.2.0",
                                       FactoryResolver::Exact);
    ByteCounter counter;
    flow.injectFilter(counter);
    reader.getOutputPin("data").addTarget(counter.in);
    reader.getProperty("max frame size").deSerialize(std::to_string(kFrame));
    reader.getProperty("name").deSerialize(pty.slavePath());
    reader.getProperty("opened").deSerialize("1");
    for (auto _ : state)
        flow.processOne();
    state.SetBytesProcessed(counter.bytes);
    reader.getProperty("opened").deSerialize("0");
    counter.in.detach();
    flow.extractFilter(counter);
    flows.clearFilterManagers();
}
BENCHMARK(BM_ReaderBlock)->UseRealTime();

void BM_PlainRead(benchmark::State& state)
{
    FedPty pty;
    char buffer[kFrame];
    std::int64_t bytes = 0;
    for (auto _ : state)
    {
        const ssize_t got = ::read(pty.slave(), buffer, sizeof buffer);
        if (got > 0)
            bytes += got;
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_PlainRead)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
