// Decoding one pod data frame into its pin group, against a hand-written
// decode of the same bytes into the same matrices and the pin traffic every
// frame needs (flushes, calibration inputs), and the heap allocations per
// frame (none: the values keep their shapes).
#include "Weft/Blocks/Tmbl2/FilterTMBL2.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"

#include "PodBlockTest/RadioRig.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "PodDecodeRig.h"

namespace
{

using Weft::Blocks::Tmbl2::FilterTMBL2;
using Output = Weft::Core::OutputPin<CvxMatrixXd>;
using Input = Weft::Core::InputPin<CvxMatrixXd>;

const char* const kPins[] = {"3a",     "3m",    "FrameNb", "Button", "Battery",
                             "3aGain", "3aOff", "3mGain",  "3mOff"};

// Takes every value the block flushes, as a downstream block would.
class Sink : public Weft::Core::Filter
{
public:
    Sink() : Filter("sink", true)
    {
        for (std::size_t i = 0; i < inputs.size(); ++i)
            inputs[i] = std::make_unique<Weft::Core::InputPin<CvxMatrixXd>>(kPins[i], this);
    }
    const char* getType() const override { return "Sink"; }
    void processData() override {}
    std::array<std::unique_ptr<Weft::Core::InputPin<CvxMatrixXd>>, 9> inputs;
};

// A streaming Tumblet 2 block with one pod, its pins linked to a sink.
class Rig
{
public:
    Rig() : flow(flowManager.createFilterManager("bench")), block("tmbl")
    {
        radio.addPod(0xA00012);
        flow.injectFilter(block);
        flow.injectFilter(sink);
        block.getProperty("serial").deSerialize("A00012");
        block.getProperty("connection").deSerialize("1");
        block.getProperty("transmission").deSerialize("1");
        for (std::size_t i = 0; i < 9; ++i)
        {
            outputs[i] =
                &static_cast<Output&>(block.getOutputPin(std::string(kPins[i]) + "#0xA00012"));
            outputs[i]->addTarget(*sink.inputs[i]);
        }
        for (std::size_t i = 0; i < 4; ++i)
            inputs[i] =
                &static_cast<Input&>(block.getInputPin(std::string(kPins[i + 5]) + "#0xA00012"));
        payload =
            std::string("\x00\x00\x00\x00\x64\x01\x23\x00\xC8\x01\x2C\x01\x90\x01\xF4\x06", 16);
    }
    ~Rig()
    {
        flow.extractFilter(sink);
        flow.extractFilter(block);
    }

    // The next frame number, so that no frame is refused as repeated.
    const std::string& nextPayload()
    {
        ++frame;
        payload[1] = static_cast<char>(frame >> 8);
        payload[2] = static_cast<char>(frame & 0xFF);
        return payload;
    }

    void handDecode(const std::string& bytes)
    {
        const auto b = [&bytes](int at) { return static_cast<unsigned char>(bytes[at]); };
        const auto u16 = [&b](int at) { return static_cast<double>(b(at) << 8 | b(at + 1)); };
        CvxMatrixXd& acc = outputs[0]->data();
        acc(0, 1) = u16(3);
        acc(0, 2) = -((b(5) & 0x0F) * 256 + b(6));
        acc(0, 0) = -u16(7);
        CvxMatrixXd& mag = outputs[1]->data();
        mag(0, 0) = u16(9);
        mag(0, 1) = -u16(11);
        mag(0, 2) = -u16(13);
        CvxMatrixXd& frameValue = outputs[2]->data();
        frameValue(0, 0) = u16(1);
        frameValue(0, 1) = 0.0;
        frameValue(0, 2) = 200.0;
        outputs[3]->data()(0, 0) = b(15) & 1;
        outputs[4]->data()(0, 0) = ((b(15) >> 1 & 7) + 1) * 12.5;
    }

    // What a decoded frame must do with pins besides writing values: five
    // flushes with the frame time, a look at the four calibration inputs,
    // four flushes with the engine's time.
    void pinTraffic()
    {
        for (std::size_t i = 0; i < 5; ++i)
            outputs[i]->flush(1.0);
        for (Input* input : inputs)
            benchmark::DoNotOptimize(input->updateData());
        for (std::size_t i = 5; i < 9; ++i)
            outputs[i]->flush();
    }

    DeviceIOTest::SimulatedTime& time() { return radio.time; }

    PodBlockTest::RadioRig radio;
    Weft::Core::FlowManager flowManager;
    Weft::Core::FilterManager& flow;
    FilterTMBL2 block;
    Sink sink;
    std::array<Output*, 9> outputs{};
    std::array<Input*, 4> inputs{};
    std::string payload;
    unsigned frame = 0;
};

void BM_DecodeFrame(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        rig.block.decodeFrame(rig.nextPayload());
    countAllocations(state, [&] { rig.block.decodeFrame(rig.nextPayload()); });
}

void BM_HandDecode(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
    {
        rig.handDecode(rig.nextPayload());
        benchmark::ClobberMemory();
    }
    countAllocations(state, [&] { rig.handDecode(rig.nextPayload()); });
}

void BM_PinTraffic(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        rig.pinTraffic();
    countAllocations(state, [&] { rig.pinTraffic(); });
}

} // namespace

BENCHMARK(BM_DecodeFrame);
BENCHMARK(BM_HandDecode);
BENCHMARK(BM_PinTraffic);
BENCHMARK_MAIN();
