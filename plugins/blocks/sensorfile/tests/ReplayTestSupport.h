// What the replay block tests share: recordings written with the library's
// writer, and sinks that note what the block's own output pins flush.
#pragma once

#include "SensorFileTestSupport.h"

#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include "SensorFile/SensorFileWriter.h"

#include <gtest/gtest.h>

#include <optional>

namespace SensorFileTest
{

// Column type codes of the tests' recordings.
constexpr int kUint8 = 11;
constexpr int kUint16 = 13;
constexpr int kInt16 = 14;
constexpr int kDouble = 9;

struct FileColumn
{
    std::string name;
    int typeCode;
};

struct FileCalib
{
    std::string name;
    CvxMatrixXd value;
};

struct RecordingContent
{
    std::vector<FileColumn> columns;
    double frequency;
    std::vector<std::vector<double>> rows;
    std::vector<FileCalib> calibs = {};
};

inline void writeRecording(const std::string& path, const RecordingContent& content,
                           bool binary = true)
{
    SensorFile::SensorFileConfig config;
    for (const FileColumn& column : content.columns)
        config.addColumn(column.name, column.typeCode);
    config.setSampleFrequency(content.frequency);
    for (const FileCalib& calib : content.calibs)
        config.addCalibData(calib.name, calib.value);
    SensorFile::SensorFileWriter writer;
    writer.open(path, config, binary, true);
    for (const auto& row : content.rows)
        for (const double value : row)
            writer.write(value);
    writer.close();
}

// Notes, per pass of the flow, what one output flushed.
class PassSink : public Weft::Core::Filter
{
public:
    explicit PassSink(const std::string& name) : Filter(name, true), in("in", this) {}

    static const char* getTypeName() { return "TestPassSink"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override
    {
        if (!in.updateData())
        {
            passes.push_back(std::nullopt);
            return;
        }
        const double time = in.getWhen();
        passes.push_back(BlockTest::Sample{time, in.data(true)});
    }

    Weft::Core::InputPin<CvxMatrixXd> in;
    std::vector<BlockTest::PassOutput> passes;
};

// Sinks on outputs of blocks in the harness's flow, by block and pin name.
class LinkedSinks
{
public:
    explicit LinkedSinks(BlockTest::BlockHarness& harness) : _harness(harness) {}
    ~LinkedSinks()
    {
        for (auto& [pin, sink] : _sinks)
            _harness.getFlow().extractFilter(*sink);
    }

    PassSink& link(BlockTest::TestedBlock& block, const std::string& pin)
    {
        auto& sink = _sinks[block.getName() + "." + pin];
        if (sink)
            _harness.getFlow().extractFilter(*sink);
        sink = std::make_unique<PassSink>("sink " + block.getName() + "." + pin);
        _harness.getFlow().injectFilter(*sink);
        block.filter().getOutputPin(pin).addTarget(sink->in);
        return *sink;
    }

private:
    BlockTest::BlockHarness& _harness;
    std::map<std::string, std::unique_ptr<PassSink>> _sinks;
};

// Equal times, pass by pass.
inline void expectNear(const std::vector<double>& expected, const std::vector<double>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-12) << "pass " << i + 1;
}

// The names of a block's output pins in the order they were made.
inline std::vector<std::string> outputNames(const BlockTest::TestedBlock& block)
{
    std::vector<std::string> names;
    block.filter().getOutputPins().enumerate(names);
    return names;
}

inline const CvxMatrixXd& heldOutput(const BlockTest::TestedBlock& block, const std::string& pin)
{
    return static_cast<Weft::Core::OutputPin<CvxMatrixXd>&>(block.filter().getOutputPin(pin))
        .data();
}

} // namespace SensorFileTest
