// The rotation-matrix and vector generators: what they emit, their commands,
// and commands run from another thread while passes go on.
#include "BlockTest/BlockHarness.h"

#include "Weft/Core/Filter.h"
#include "Weft/Core/Synchronizer.h"

#include <gtest/gtest.h>

#include <sstream>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using BlockTest::matrix;

namespace
{

// About 0.7071, the size of both components of a unit vector at 45 degrees: (1, 1, 0) normalised
// is (h, h, 0).
const double h = std::sqrt(0.5);

// The tests reach the generators through their text properties: setAll writes them, a command may
// rewrite them, and getAll reads them back for expectNear. GoogleTest builds a new fixture, and so
// a new harness, for each test.
class VectorGeneratorsTest : public ::testing::Test
{
protected:
    // Sets names[i] to values[i], as flow files store numbers.
    static void setAll(BlockTest::TestedBlock& block, const std::vector<const char*>& names,
                       const std::vector<double>& values)
    {
        // The names set the count, so values must hold at least as many elements.
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            std::ostringstream text;
            // 17 significant digits bring any double back unchanged from text; the stream's
            // default of 6 would write h as 0.707107.
            text.precision(17);
            text << values[i];
            block.set(names[i], text.str());
        }
    }

    static std::vector<double> getAll(BlockTest::TestedBlock& block,
                                      const std::vector<const char*>& names)
    {
        std::vector<double> values;
        for (const char* name : names)
            values.push_back(std::stod(block.get(name)));
        return values;
    }

    static void expectNear(const std::vector<double>& expected, const std::vector<double>& actual)
    {
        // Ends this helper before the loop can index past the shorter vector; the calling test
        // goes on.
        ASSERT_EQ(expected.size(), actual.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(expected[i], actual[i], 1e-6) << i;
    }

    // The first three names are the matrix's first column and the last three its second, the order
    // of the six-value lists below.
    const std::vector<const char*> frame = {"x1", "x2", "x3", "y1", "y2", "y3"};
    const std::vector<const char*> vector = {"x", "y", "z"};
    BlockTest::BlockHarness harness{"WeftPluginMathInternal-1.2.4"};
};

TEST_F(VectorGeneratorsTest, newGeneratorsEmitTheirDefaultsOnEveryPass)
{
    const struct
    {
        const char* type;
        const char* pin;
        CvxMatrixXd expected;
    } cases[] = {{"FilterRotationMatrixGenerator", "Rotation Matrix", CvxMatrixXd::Identity(3, 3)},
                 {"FilterVector3Generator", "vector3", matrix(3, 1, {1, 0, 0})}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        BlockTest::TestedBlock& block = harness.create(c.type);
        for (int i = 0; i < 3; ++i)
        {
            // Lets the clock move on between passes.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            harness.pass();
        }
        const auto& outputs = block.outputs(c.pin);
        // One output per pass, although no property changes in between.
        ASSERT_EQ(3u, outputs.size());
        for (std::size_t i = 0; i < outputs.size(); ++i)
        {
            ASSERT_TRUE(outputs[i]);
            EXPECT_TRUE(BlockTest::matricesMatch(c.expected, outputs[i]->value));
            if (i > 0)
            {
                EXPECT_LT(outputs[i - 1]->time, outputs[i]->time);
            }
        }
        harness.destroy(block);
    }
}

TEST_F(VectorGeneratorsTest, thirdColumnIsTheCrossProduct)
{
    BlockTest::TestedBlock& block = harness.create("FilterRotationMatrixGenerator");
    // Columns (0, 1, 0) and (0, 0, 1) have the cross product (1, 0, 0), which fills the third
    // column.
    setAll(block, frame, {0, 1, 0, 0, 0, 1});
    harness.pass();
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(3, 3, {0, 0, 1, 1, 0, 0, 0, 1, 0}),
                                         block.output("Rotation Matrix")->value));
    // The columns go out as set, without normalisation, so the third is (0, 0, 2 * 3).
    setAll(block, frame, {2, 0, 0, 0, 3, 0});
    harness.pass();
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(3, 3, {2, 0, 0, 0, 3, 0, 0, 0, 6}),
                                         block.output("Rotation Matrix")->value));
    // The command rewrites the properties themselves, so the new values can be read before another
    // pass runs.
    block.command("Orthonormalize");
    expectNear({1, 0, 0, 0, 1, 0}, getAll(block, frame));
    harness.pass();
    EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Identity(3, 3),
                                         block.output("Rotation Matrix")->value));
}

TEST_F(VectorGeneratorsTest, commandsNormaliseThePropertyValues)
{
    const struct
    {
        const char* type;
        const char* command;
        // First case: x becomes (h, h, 0); y = (0, 1, 0) less its part along x is (-0.5, 0.5, 0),
        // normalised to (-h, h, 0). A y parallel to x leaves nothing and ends as zeros, and a zero
        // x stays zero while y is still normalised.
        std::vector<double> before;
        // For the vector, a length of 0.0005 gives the default (1, 0, 0), losing its sign, while
        // 0.001 is still normalised to (-1, 0, 0).
        std::vector<double> after;
    } cases[] = {
        {"FilterRotationMatrixGenerator",
         "Orthonormalize",
         {1, 1, 0, 0, 1, 0},
         {h, h, 0, -h, h, 0}},
        {"FilterRotationMatrixGenerator", "Orthonormalize", {1, 0, 0, 2, 0, 0}, {1, 0, 0, 0, 0, 0}},
        {"FilterRotationMatrixGenerator",
         "Orthonormalize",
         {0, 0, 0, 0, 3, 4},
         {0, 0, 0, 0, 0.6, 0.8}},
        {"FilterVector3Generator", "normalize", {3, 0, 4}, {0.6, 0, 0.8}},
        {"FilterVector3Generator", "normalize", {-0.0005, 0, 0}, {1, 0, 0}},
        {"FilterVector3Generator", "normalize", {-0.001, 0, 0}, {-1, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.before[0]));
        BlockTest::TestedBlock& block = harness.create(c.type);
        const auto& names = c.before.size() == 6 ? frame : vector;
        setAll(block, names, c.before);
        block.command(c.command);
        expectNear(c.after, getAll(block, names));
        harness.destroy(block);
    }
}

TEST_F(VectorGeneratorsTest, coordinatesStayWithinSixtyThousand)
{
    BlockTest::TestedBlock& block = harness.create("FilterVector3Generator");
    // The bound itself is accepted.
    block.set("x", "60000");
    BlockTest::expectFailure([&] { block.set("x", "60000.5"); }, "Out of range",
                             "60000.5 does not fit in [-60000;60000], (step : 0.001)");
    // A refused value leaves the previous one in place.
    EXPECT_EQ("60000", block.get("x"));
}

// Passes run on a thread of their own while this thread sets a frame under
// the flow's pause lock and orthonormalises it: every pass sees either frame.
TEST_F(VectorGeneratorsTest, aCommandIsSeenWholeOrNotAtAll)
{
    BlockTest::TestedBlock& block = harness.create("FilterRotationMatrixGenerator");
    Weft::Core::Synchronizer& synchronizer = *block.filter().getSynchronizer();
    std::atomic<bool> stop{false};
    std::atomic<int> passesRun{0};
    std::thread worker(
        [&]
        {
            while (!stop)
            {
                harness.pass();
                ++passesRun;
            }
        });
    // Enough commands, and enough passes among them.
    for (int i = 0; i < 200 || passesRun < 200; ++i)
    {
        {
            // The six values are set one by one; without the pause a pass could see x1 = 2 with y2
            // still 1 and emit diag(2, 1, 2).
            Weft::Core::Synchronizer::DisablerLocker lock(synchronizer);
            setAll(block, frame, {2, 0, 0, 0, 3, 0});
        }
        // Runs outside the lock, so this checks that the command itself keeps passes from seeing
        // half its changes.
        block.command("Orthonormalize");
    }
    stop = true;
    // The outputs are read only once the worker can add no more.
    worker.join();
    const CvxMatrixXd given = matrix(3, 3, {2, 0, 0, 0, 3, 0, 0, 0, 6});
    int passes = 0;
    for (const BlockTest::PassOutput& output : block.outputs("Rotation Matrix"))
    {
        ASSERT_TRUE(output);
        // Identity covers both the orthonormalised frame and the defaults that passes before the
        // first setAll emit.
        const bool whole = BlockTest::matricesMatch(given, output->value) ||
                           BlockTest::matricesMatch(CvxMatrixXd::Identity(3, 3), output->value);
        EXPECT_TRUE(whole) << output->value;
        ++passes;
    }
    EXPECT_GE(passes, 200);
}

} // namespace
