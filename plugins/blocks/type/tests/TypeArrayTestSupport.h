// Shared by the tests of the array-shaping plug-ins: the plug-in files, short
// ways to write matrices, and a table runner for single-input blocks.
#pragma once

#include "BlockTest/BlockHarness.h"
#include "BlockTest/MatrixCompare.h"

#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/OutputPin.h"

#include <Poco/Timestamp.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TypeArrayTest
{

const std::string InternalFile = "WeftPluginTypeArrayInternal-1.3.4";
const std::string PublicFile = "WeftPluginTypeArray-1.3.4";
const std::string EmbeddableFile = "WeftPluginTypeArrayEmbeddable-1.3.4";

inline CvxMatrixXd column(std::initializer_list<double> elements)
{
    return BlockTest::matrix(static_cast<Eigen::Index>(elements.size()), 1, elements);
}

inline CvxMatrixXd row(std::initializer_list<double> elements)
{
    return BlockTest::matrix(1, static_cast<Eigen::Index>(elements.size()), elements);
}

// rows x cols holding 0, 1, 2, ... in row-major order.
inline CvxMatrixXd counting(Eigen::Index rows, Eigen::Index cols)
{
    CvxMatrixXd m(rows, cols);
    for (Eigen::Index i = 0; i < m.size(); ++i)
        m.data()[i] = static_cast<double>(i);
    return m;
}

inline CvxMatrixXd empty(Eigen::Index rows = 0, Eigen::Index cols = 0)
{
    return CvxMatrixXd(rows, cols);
}

// The engine clock, as the blocks stamp what they send on their own.
inline double now()
{
    return static_cast<double>(Poco::Timestamp().utcTime()) * 1e-7;
}

// The pass sent expected with the time stamp time, or nothing when expected is absent.
inline void expectSent(const BlockTest::PassOutput& sent,
                       const std::optional<CvxMatrixXd>& expected, double time)
{
    if (expected)
        EXPECT_TRUE(BlockTest::isOutput(sent, *expected, time));
    else
        EXPECT_TRUE(BlockTest::isNoOutput(sent));
}

using Properties = std::vector<std::pair<std::string, std::string>>;

inline void setAll(BlockTest::TestedBlock& block, const Properties& properties)
{
    for (const auto& property : properties)
        block.set(property.first, property.second);
}

// One pass of a single-input block: a command run before it, a value fed
// with its time, and what the pass must send (nothing when absent).
struct Step
{
    std::string command;
    std::optional<CvxMatrixXd> in;
    double time;
    std::optional<CvxMatrixXd> out;
};

// Runs the steps; sent values must carry the input's time or, with
// stampedNow, the time of their pass.
inline void runSteps(BlockTest::BlockHarness& harness, BlockTest::TestedBlock& block,
                     const std::string& input, const std::string& output,
                     const std::vector<Step>& steps, bool stampedNow = false)
{
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (!step.command.empty())
            block.command(step.command);
        if (step.in)
            block.feed(input, *step.in, step.time);
        const double before = now();
        harness.pass();
        const double after = now();
        const BlockTest::PassOutput& sent = block.output(output);
        if (!step.out || !stampedNow)
        {
            expectSent(sent, step.out, step.time);
            continue;
        }
        ASSERT_TRUE(sent.has_value());
        EXPECT_TRUE(BlockTest::matricesMatch(*step.out, sent->value));
        EXPECT_GE(sent->time, before);
        EXPECT_LE(sent->time, after);
    }
}

// A block type with its settings, and its passes.
struct WindowCase
{
    const char* name;
    const char* type;
    Properties properties;
    std::vector<Step> steps;
};

// Each case on a fresh block of a harness of its own.
inline void runCases(const std::string& file, const std::vector<WindowCase>& cases,
                     const std::string& input, const std::string& output, bool stampedNow = false)
{
    BlockTest::BlockHarness harness(file);
    for (const WindowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockTest::TestedBlock& block = harness.create(c.type);
        setAll(block, c.properties);
        runSteps(harness, block, input, output, c.steps, stampedNow);
        harness.destroy(block);
    }
}

// A block of the test that sends one value into a pin the harness did not
// link: one made after the block, or one in another flow.
class PinFeeder : public Weft::Core::Filter
{
public:
    PinFeeder(Weft::Core::FilterManager& flow, const std::string& name)
        : Filter(name, true), out("out", this), _flow(flow)
    {
        _flow.injectFilter(*this);
    }
    ~PinFeeder() override { _flow.extractFilter(*this); }

    static const char* getTypeName() { return "PinFeeder"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override
    {
        if (pending)
            out.flush(time);
        pending = false;
    }
    void send(const CvxMatrixXd& value, double at)
    {
        out.data() = value;
        time = at;
        pending = true;
    }

    Weft::Core::OutputPin<CvxMatrixXd> out;
    double time = 0.0;
    bool pending = false;

private:
    Weft::Core::FilterManager& _flow;
};

} // namespace TypeArrayTest
