// The blocks between three-axis sensor records and matrices.
#include "ConversionTestSupport.h"

#include "Weft/SensorData/Sensor3D.h"

#include "BlockTest/MatrixCompare.h"

#include "Weft/Core/PinType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace
{

using namespace ConversionTest;
using BlockTest::matrix;
using Matrix = CvxMatrixXd;

// A block of the sensor plug-in; its record pin ("in" or "out") is linked to
// a source or sink of the test's own, its matrix pins to the harness's.
template <class Record> struct RecordLinked
{
    explicit RecordLinked(const std::string& type)
        : harness(sensorData.file), block(harness.create(type)), source("source"), sink("sink")
    {
        harness.getFlow().injectFilter(source);
        harness.getFlow().injectFilter(sink);
        // The combining blocks send the record; the others take it.
        if (type.rfind("FilterArrayTo", 0) == 0)
            block.filter().getOutputPin("out").addTarget(sink.in);
        else
            source.out.addTarget(block.filter().getInputPin("in"));
    }
    ~RecordLinked()
    {
        harness.getFlow().extractFilter(source);
        harness.getFlow().extractFilter(sink);
    }

    BlockTest::BlockHarness harness;
    BlockTest::TestedBlock& block;
    Source<Record> source;
    Sink<Record> sink;
};

Raw3DSensor rawRecord()
{
    Raw3DSensor r;
    r.value[0] = 0.5;
    r.value[1] = -1.5;
    r.value[2] = 2.0;
    r.period = 10000;
    r.lostSamples = 2;
    r.noise = 0.25;
    for (int i = 0; i < 3; ++i)
        r.offset[i] = 10.0 + i;
    for (int i = 0; i < 9; ++i)
        r.gain[i] = i + 1.0;
    return r;
}

TEST(SensorArrayBlocksTest, RecordsAreDeclaredOnce)
{
    EXPECT_EQ(Weft::Core::pinTypeName<Raw3DSensor>(), "Raw3DSensor");
    EXPECT_EQ(Weft::Core::pinTypeName<Calibrated3DSensor>(), "Calibrated3DSensor");
    // A record never written is all zeros.
    const Raw3DSensor blank{};
    EXPECT_EQ(blank.period, 0u);
    EXPECT_EQ(blank.gain[8], 0.0);
}

TEST(SensorArrayBlocksTest, RawRecordToArrays)
{
    RecordLinked<Raw3DSensor> linked("FilterRaw3DSensorToArray");
    EXPECT_TRUE(BlockTest::matricesMatch(Matrix::Zero(3, 3), linked.block.heldValue("gain"), {}));
    linked.source.queue(rawRecord(), 7.5);
    linked.harness.pass();
    const auto expect = [&](const char* pin, const Matrix& value)
    {
        SCOPED_TRACE(pin);
        EXPECT_TRUE(BlockTest::isOutput(linked.block.output(pin), value, 7.5));
    };
    expect("out", matrix(3, 1, {0.5, -1.5, 2.0}));
    expect("gain", matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    expect("offset", matrix(3, 1, {10, 11, 12}));
    expect("period", matrix(1, 1, {10.0}));
    expect("noise", matrix(1, 1, {0.25}));
    expect("lostSamples", matrix(1, 1, {2.0}));
}

TEST(SensorArrayBlocksTest, CalibratedRecordToArrays)
{
    RecordLinked<Calibrated3DSensor> linked("FilterCalibrated3DSensorToArray");
    Calibrated3DSensor record;
    record.value[2] = 3.0;
    record.period = 4294967295u;
    record.lostSamples = 7;
    record.noise = -1.0;
    linked.source.queue(record, 2.0);
    linked.harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(linked.block.output("out"), matrix(3, 1, {0, 0, 3}), 2.0));
    EXPECT_TRUE(
        BlockTest::isOutput(linked.block.output("period"), matrix(1, 1, {4294967.295}), 2.0));
    EXPECT_TRUE(BlockTest::isOutput(linked.block.output("noise"), matrix(1, 1, {-1.0}), 2.0));
    EXPECT_TRUE(BlockTest::isOutput(linked.block.output("lostSamples"), matrix(1, 1, {7}), 2.0));
}

// Inputs of the combining blocks, and what the record holds or that nothing
// is sent.
struct CombineCase
{
    const char* name;
    Matrix in, period, lostSamples, gain;
    bool sent;
    std::uint32_t periodMicroseconds;
    std::uint32_t lost;
};

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

std::vector<CombineCase> combineCases()
{
    const Matrix column = matrix(3, 1, {1, 2, 3});
    const Matrix gain = matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const auto one = [](double x) { return matrix(1, 1, {x}); };
    return {
        {"plain", column, one(10.0), one(2), gain, true, 10000, 2},
        {"fraction", column, one(2.5), one(0), gain, true, 2500, 0},
        {"truncated", column, one(0.0004), one(2.9), gain, true, 0, 2},
        {"negativeWraps", column, one(-1.0), one(-1), gain, true, 4294966296u, 4294967295u},
        {"wrapsAt32Bits", column, one(4294967.296), one(4294967296.0 + 5), gain, true, 0, 5},
        {"rowIn", matrix(1, 3, {1, 2, 3}), one(1), one(0), gain, true, 1000, 0},
        {"gainAsColumn", column, one(1), one(0), matrix(9, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}), true,
         1000, 0},
        {"squareIn", matrix(2, 2, {1, 2, 3, 4}), one(1), one(0), gain, false, 0, 0},
        {"twoPeriods", column, matrix(1, 2, {1, 2}), one(0), gain, false, 0, 0},
        {"gainOf8", column, one(1), one(0), matrix(2, 4, {1, 2, 3, 4, 5, 6, 7, 8}), false, 0, 0},
        {"nanPeriod", column, one(nan), one(0), gain, false, 0, 0},
        {"infiniteLost", column, one(1), one(-inf), gain, false, 0, 0},
        {"periodBeyond64Bits", column, one(1e16), one(0), gain, false, 0, 0},
        {"lostBeyond64Bits", column, one(1), one(9223372036854775808.0), gain, false, 0, 0},
    };
}

TEST(SensorArrayBlocksTest, ArraysToRawRecord)
{
    for (const CombineCase& c : combineCases())
    {
        SCOPED_TRACE(c.name);
        RecordLinked<Raw3DSensor> linked("FilterArrayToRaw3DSensor");
        linked.block.feed("in", c.in, 3.0);
        linked.block.feed("gain", c.gain, 4.0);
        linked.block.feed("offset", matrix(1, 3, {-1, -2, -3}), 5.0);
        linked.block.feed("period", c.period, 6.0);
        linked.block.feed("noise", matrix(1, 1, {0.125}), 7.0);
        linked.block.feed("lostSamples", c.lostSamples, 8.0);
        linked.harness.passes(2);
        const auto samples = linked.sink.samples();
        ASSERT_EQ(samples.size(), c.sent ? 1u : 0u);
        if (!c.sent)
            continue;
        const Raw3DSensor& r = samples[0].value;
        EXPECT_EQ(samples[0].time, 3.0);
        EXPECT_EQ(r.period, c.periodMicroseconds);
        EXPECT_EQ(r.lostSamples, c.lost);
        EXPECT_EQ(r.noise, 0.125);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(r.value[i], i + 1.0);
            EXPECT_EQ(r.offset[i], -(i + 1.0));
        }
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(r.gain[i], i + 1.0);
    }
}

TEST(SensorArrayBlocksTest, ArraysToCalibratedRecord)
{
    for (const CombineCase& c : combineCases())
    {
        SCOPED_TRACE(c.name);
        RecordLinked<Calibrated3DSensor> linked("FilterArrayToCalibrated3DSensor");
        linked.block.feed("in", c.in, 3.0);
        linked.block.feed("period", c.period, 6.0);
        linked.block.feed("noise", matrix(1, 1, {0.125}), 7.0);
        linked.block.feed("lostSamples", c.lostSamples, 8.0);
        linked.harness.passes(2);
        const auto samples = linked.sink.samples();
        // The calibrated record has no gain to refuse.
        const bool sent = c.sent || std::string(c.name) == "gainOf8";
        ASSERT_EQ(samples.size(), sent ? 1u : 0u);
        if (!sent)
            continue;
        EXPECT_EQ(samples[0].time, 3.0);
        EXPECT_EQ(samples[0].value.period, c.sent ? c.periodMicroseconds : 1000u);
        EXPECT_EQ(samples[0].value.value[2], 3.0);
    }
}

// A record waits for every input; values that came earlier stay held, and
// the record takes the time of the "in" value.
TEST(SensorArrayBlocksTest, CombiningWaitsForEveryInput)
{
    RecordLinked<Raw3DSensor> linked("FilterArrayToRaw3DSensor");
    linked.block.feed("in", matrix(3, 1, {1, 2, 3}), 1.0);
    linked.block.feed("gain", Matrix::Identity(3, 3), 1.5);
    linked.block.feed("offset", matrix(3, 1, {0, 0, 0}), 1.5);
    linked.block.feed("period", matrix(1, 1, {1}), 1.5);
    linked.block.feed("noise", matrix(1, 1, {0}), 1.5);
    linked.harness.passes(2);
    EXPECT_TRUE(linked.sink.samples().empty());
    linked.block.feed("lostSamples", matrix(1, 1, {4}), 9.0);
    linked.harness.passes(2);
    const auto samples = linked.sink.samples();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].time, 1.0);
    EXPECT_EQ(samples[0].value.lostSamples, 4u);
    EXPECT_EQ(samples[0].value.value[1], 2.0);
}

} // namespace
