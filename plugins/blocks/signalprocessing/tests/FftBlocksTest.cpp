// The spectrum blocks: transforms and amplitude spectra of columns (every
// column its own signal), odd row counts, shapes that give nothing, the pause
// of the double blocks, and the size rules and clock stamps of the embeddable
// block.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{

using BlockTest::matrix;

const double Pi = 3.14159265358979323846;

CvxMatrixXd column(const std::vector<double>& values)
{
    CvxMatrixXd m(static_cast<Eigen::Index>(values.size()), 1);
    for (std::size_t i = 0; i < values.size(); ++i)
        m(static_cast<Eigen::Index>(i), 0) = values[i];
    return m;
}

CvxMatrixXd constant(int rows, double a)
{
    return CvxMatrixXd::Constant(rows, 1, a);
}

// Spectrum of a constant a over rows rows: |a| at 0, then zeros.
CvxMatrixXd constantSpectrum(int rows, double a)
{
    CvxMatrixXd m = CvxMatrixXd::Zero(rows / 2, 1);
    m(0, 0) = std::fabs(a);
    return m;
}

CvxMatrixXd cosinePeriod(int rows)
{
    CvxMatrixXd m(rows, 1);
    for (int i = 0; i < rows; ++i)
        m(i, 0) = std::cos(2 * Pi * i / rows);
    return m;
}

struct Step
{
    CvxMatrixXd input;
    // Both empty: nothing is sent.
    std::optional<CvxMatrixXd> fft;
    std::optional<CvxMatrixXd> spectrum;
};

struct ColumnCase
{
    std::string name;
    std::vector<Step> steps;
};

std::vector<ColumnCase> columnCases()
{
    CvxMatrixXd twoColumns(8, 2);
    CvxMatrixXd twoColumnsFft = CvxMatrixXd::Zero(8, 2);
    for (int i = 0; i < 8; ++i)
    {
        twoColumns(i, 0) = -2.0;
        twoColumns(i, 1) = i % 2 == 0 ? 1.0 : -1.0;
    }
    twoColumnsFft(0, 0) = -16.0;
    twoColumnsFft(7, 1) = 8.0;
    return {
        {"constant",
         {{constant(8, -2.5), column({-20, 0, 0, 0, 0, 0, 0, 0}), column({2.5, 0, 0, 0})}}},
        {"cosine period",
         {{cosinePeriod(8), column({0, 4, 0, 0, 0, 0, 0, 0}), column({0, 1, 0, 0})}}},
        {"alternating",
         {{column({1, -1, 1, -1, 1, -1, 1, -1}), column({0, 0, 0, 0, 0, 0, 0, 8}),
           column({1, 0, 0, 0})}}},
        {"five rows as four",
         {{column({1, 2, 3, 4, 9}), column({10, -2, 2, -2, 9}),
           column({std::sqrt(104.0) / 4, std::sqrt(8.0) / 2})}}},
        {"one row", {{matrix(1, 8, {1, 2, 3, 4, 5, 6, 7, 8}), std::nullopt, std::nullopt}}},
        {"single sample", {{column({3}), std::nullopt, std::nullopt}}},
        {"lengths change",
         {{constant(16, 1.5), std::nullopt, constantSpectrum(16, 1.5)},
          {cosinePeriod(8), std::nullopt, column({0, 1, 0, 0})},
          {cosinePeriod(16), std::nullopt, column({0, 1, 0, 0, 0, 0, 0, 0})}}},
        {"each column its own signal",
         {{twoColumns, twoColumnsFft, matrix(4, 2, {2, 1, 0, 0, 0, 0, 0, 0})}}},
    };
}

struct ColumnBlock
{
    const char* type;
    // Output of the transform (empty when the block has none) and of the spectrum.
    const char* fft;
    const char* spectrum;
};

class FftBlocksTest : public ::testing::Test
{
protected:
    BlockTest::BlockHarness internal{"WeftPluginSignalProcessingInternal-1.3.3"};
};

TEST_F(FftBlocksTest, columnBlocksTransformEveryColumn)
{
    const std::vector<ColumnBlock> blocks = {
        {"FilterFFT", "", "out"}, {"FilterFastFourierTransform", "fft", "powerSpectrum"}};
    BlockTest::Match match;
    match.tolerance = 1e-14;
    for (const ColumnBlock& b : blocks)
        for (const ColumnCase& c : columnCases())
        {
            SCOPED_TRACE(std::string(b.type) + ": " + c.name);
            BlockTest::TestedBlock& block = internal.create(b.type);
            block.set("Pause", "0");
            double time = 3.0;
            for (const Step& step : c.steps)
            {
                time += 1.0;
                block.feed("in", step.input, time);
                internal.pass();
                if (step.spectrum)
                {
                    EXPECT_TRUE(
                        BlockTest::isOutput(block.output(b.spectrum), *step.spectrum, time, match));
                }
                else
                {
                    EXPECT_TRUE(BlockTest::isNoOutput(block.output(b.spectrum)));
                }
                if (*b.fft == '\0')
                    continue;
                if (step.fft)
                {
                    EXPECT_TRUE(BlockTest::isOutput(block.output(b.fft), *step.fft, time, match));
                }
                else if (!step.spectrum)
                {
                    EXPECT_TRUE(BlockTest::isNoOutput(block.output(b.fft)));
                }
            }
            internal.destroy(block);
        }
}

TEST_F(FftBlocksTest, pausedBlocksLeaveTheirInputWaiting)
{
    const std::vector<ColumnBlock> blocks = {
        {"FilterFFT", "", "out"}, {"FilterFastFourierTransform", "fft", "powerSpectrum"}};
    for (const ColumnBlock& b : blocks)
    {
        SCOPED_TRACE(b.type);
        BlockTest::TestedBlock& block = internal.create(b.type);
        EXPECT_EQ(std::string(b.type) == "FilterFFT" ? "1" : "0", block.get("Pause"));
        block.set("Pause", "1");
        block.feed("in", constant(4, 1.0), 1.0);
        internal.pass();
        block.feed("in", constant(4, 2.0), 2.0);
        internal.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output(b.spectrum)));
        block.set("Pause", "0");
        internal.pass();
        EXPECT_TRUE(BlockTest::isOutput(block.output(b.spectrum), column({2, 0}), 2.0));
        internal.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output(b.spectrum)));
        internal.destroy(block);
    }
}

TEST_F(FftBlocksTest, embeddableBlockTakesEveryValueInRowMajorOrder)
{
    BlockTest::BlockHarness embeddable("WeftPluginSignalProcessingEmbeddable-1.3.3");
    BlockTest::TestedBlock& block = embeddable.create("BlockFastFourierTransform", "spectrum");
    BlockTest::Match match;
    match.tolerance = 1e-6;
    const std::string sizeError = "[spectrum] Input size must be 2^N and > 0.";
    struct EmbeddableCase
    {
        std::string name;
        CvxMatrixXd input;
        std::optional<CvxMatrixXd> fft;
        std::optional<CvxMatrixXd> psd;
        std::vector<std::string> log;
    };
    const std::vector<EmbeddableCase> cases = {
        {"a row of 8",
         matrix(1, 8, {1, -1, 1, -1, 1, -1, 1, -1}),
         matrix(1, 8, {0, 0, 0, 0, 0, 0, 0, 8}),
         matrix(1, 4, {1, 0, 0, 0}),
         {}},
        {"2 x 3 in row-major order",
         matrix(2, 3, {1, 2, 3, 4, 5, 6}),
         matrix(1, 6, {21, -3, 5.196152422706632, -3, 1.7320508075688772, -3}),
         matrix(1, 3, {std::sqrt(450.0) / 6, std::sqrt(36.0) / 3, std::sqrt(12.0) / 3}),
         {}},
        {"odd count", matrix(1, 7, {1, 2, 3, 4, 5, 6, 7}), std::nullopt, std::nullopt, {sizeError}},
        {"odd count again",
         matrix(7, 1, {1, 2, 3, 4, 5, 6, 7}),
         std::nullopt,
         std::nullopt,
         {sizeError}},
        {"empty", matrix(0, 0, {}), std::nullopt, std::nullopt, {}},
        {"single value", matrix(1, 1, {2}), std::nullopt, std::nullopt, {sizeError}},
        {"too long for a 16-bit length",
         CvxMatrixXd::Ones(256, 256),
         std::nullopt,
         std::nullopt,
         {"[spectrum] Input size must be at most 65534 values."}},
        {"back to 4",
         matrix(4, 1, {1, 0, 0, 0}),
         matrix(1, 4, {1, 1, 0, 1}),
         matrix(1, 2, {std::sqrt(2.0) / 4, 0.5}),
         {}},
    };
    for (const EmbeddableCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::size_t logged = embeddable.logTexts().size();
        block.feed("data", c.input, 7.0);
        const double before = BlockTest::engineNow();
        embeddable.pass();
        const double after = BlockTest::engineNow();
        for (const auto& [pin, expected] : {std::pair{"fft", c.fft}, std::pair{"psd", c.psd}})
        {
            SCOPED_TRACE(pin);
            const BlockTest::PassOutput& output = block.output(pin);
            if (!expected)
            {
                EXPECT_TRUE(BlockTest::isNoOutput(output));
                continue;
            }
            ASSERT_TRUE(output.has_value());
            EXPECT_TRUE(BlockTest::matricesMatch(*expected, output->value, match));
            // Stamped with the engine clock, not with the input's time.
            EXPECT_GE(output->time, before);
            EXPECT_LE(output->time, after);
        }
        const std::vector<std::string> log = embeddable.logTexts();
        EXPECT_EQ(c.log, std::vector<std::string>(log.begin() + logged, log.end()));
        // A pass without a new value sends and logs nothing.
        embeddable.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("fft")));
        EXPECT_EQ(log.size(), embeddable.logTexts().size());
    }
}

} // namespace
