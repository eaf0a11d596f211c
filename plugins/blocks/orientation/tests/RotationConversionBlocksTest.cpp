// The rotation conversion blocks: float results against scipy's rotations,
// their shape rules, the Euler settings and time stamps.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using BlockTest::matrix;

namespace
{

const char* const kPlugin = "WeftPluginOrientationUtilsEmbeddable-1.3.1";

// Float kernels: a few units in the last place of a float.
BlockTest::Match floatMatch()
{
    // Only the tolerance is changed; the other settings of the match keep their defaults. The
    // expected literals below carry about eight digits, which is enough for this limit.
    BlockTest::Match match;
    match.tolerance = 2e-6;
    return match;
}

// The order of the names matters: position i here is input or output i of an oracle case, and
// convert uses the first of each.
struct Pins
{
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
};

// The map is built once, on first use. Callers look types up with at(), so a type that is not
// listed throws rather than being run with no pins.
const std::map<std::string, Pins>& pinsOfType()
{
    static const std::map<std::string, Pins> pins = {
        {"BlockAngleAxisToQuaternion", {{"angle", "axis"}, {"quat"}}},
        {"BlockEulerAnglesToRotMatrix", {{"angles"}, {"rotMatrix"}}},
        {"BlockQuaternionToAngleAxis", {{"quat"}, {"angleAxis"}}},
        {"BlockQuaternionToRotMatrix", {{"quat"}, {"rotMatrix"}}},
        {"BlockRotMatrixToAngleAxis", {{"rotMatrix"}, {"angleAxis"}}},
        {"BlockRotMatrixToEulerAngles", {{"rotMatrix"}, {"angles", "gimbalLock"}}},
        {"BlockRotMatrixToQuaternion", {{"rotMatrix"}, {"quat"}}},
    };
    return pins;
}

// These are the blocks on which runCase sets eulerOrder and frame before feeding them.
bool isEulerBlock(const std::string& type)
{
    return type == "BlockEulerAnglesToRotMatrix" || type == "BlockRotMatrixToEulerAngles";
}

// The results carry the time of the pass, so the cases are run here rather
// than by checkOracleCase. Euler cases are named <order key>-<local|global>-<n>.
void runCase(BlockTest::BlockHarness& harness, const BlockTest::OracleCase& c)
{
    SCOPED_TRACE(c.where + " " + c.name);
    const Pins& pins = pinsOfType().at(c.type);
    BlockTest::TestedBlock& block = harness.create(c.type);
    if (isEulerBlock(c.type))
    {
        // A name such as "3-global-2" sets eulerOrder to "3" and frame to "1". The text after the
        // first dash is compared with "local", and anything else selects "1". Both settings are
        // made before the pass so that it already uses them.
        const std::string::size_type dash = c.name.find('-');
        block.set("eulerOrder", c.name.substr(0, dash));
        block.set("frame", c.name.compare(dash + 1, 5, "local") == 0 ? "0" : "1");
    }
    // All inputs are fed before the single pass, because a block with two inputs pairs them within
    // one pass.
    for (size_t i = 0; i < pins.inputs.size(); ++i)
        block.feed(pins.inputs[i], *c.inputs[i], 1.0);
    harness.pass();
    for (size_t i = 0; i < pins.outputs.size(); ++i)
    {
        const BlockTest::PassOutput& out = block.output(pins.outputs[i]);
        // The check stops the case here when nothing was sent, since the next line dereferences
        // the output.
        ASSERT_TRUE(out.has_value()) << pins.outputs[i];
        EXPECT_TRUE(BlockTest::matricesMatch(*c.outputs[i], out->value, floatMatch()))
            << pins.outputs[i];
    }
    // The harness is shared by all cases of a test, so the block is removed before the next case
    // creates its own.
    harness.destroy(block);
}

// GoogleTest builds a new fixture for each test, so blocks, settings and log entries of one
// harness do not carry over to the next test. Within a test they stay until destroyed.
class RotationConversionBlocksTest : public ::testing::Test
{
protected:
    // Feeds one input, runs one pass and returns what the output sent.
    BlockTest::PassOutput convert(const std::string& type, const CvxMatrixXd& input)
    {
        const Pins& pins = pinsOfType().at(type);
        BlockTest::TestedBlock& block = harness.create(type);
        block.feed(pins.inputs[0], input, 3.0);
        harness.pass();
        // The output is copied before the block is destroyed, so the returned value does not refer
        // to a block that no longer exists.
        BlockTest::PassOutput out = block.output(pins.outputs[0]);
        harness.destroy(block);
        return out;
    }

    BlockTest::BlockHarness harness{kPlugin};
};

TEST_F(RotationConversionBlocksTest, MatchesScipyRotations)
{
    const std::vector<BlockTest::OracleCase> cases =
        BlockTest::readOracleTable(ORACLE_DIR "/RotationConversion.table");
    // Guards against a table that reads as empty or short, with which the loop below would pass
    // while checking little or nothing.
    ASSERT_GT(cases.size(), 100u);
    for (const BlockTest::OracleCase& c : cases)
        runCase(harness, c);
}

TEST_F(RotationConversionBlocksTest, SingleConversions)
{
    const double nan = std::nan("");
    struct Case
    {
        const char* what;
        const char* type;
        CvxMatrixXd input;
        // An empty value means that the block must send nothing for this input.
        std::optional<CvxMatrixXd> expected;
    };
    // Angle-axis results hold the angle first. A scalar of 2 is normalised to 1 and gives angle 0,
    // while 0.5 is used as it is: 2 acos(0.5) = 2.0943952. The identity yields a zero axis from a
    // quaternion but the x axis from a matrix. Element count alone does not decide acceptance: a
    // 9x1 matrix is refused. In the NaN case the scalar enters only the off-diagonal elements, so
    // the diagonal stays 1.
    const std::vector<Case> cases = {
        {"w above 1 normalises", "BlockQuaternionToAngleAxis", matrix(1, 4, {2, 0, 0, 0}),
         matrix(1, 4, {0, 0, 0, 0})},
        {"w below 1 does not", "BlockQuaternionToAngleAxis", matrix(1, 4, {0.5, 0, 0, 0}),
         matrix(1, 4, {2.0943952, 0, 0, 0})},
        {"half turn quaternion", "BlockQuaternionToAngleAxis", matrix(1, 4, {0, 1, 0, 0}),
         matrix(1, 4, {3.1415927, 1, 0, 0})},
        {"2x2 quaternion read row-major", "BlockQuaternionToRotMatrix", matrix(2, 2, {0, 0, 0, 1}),
         matrix(3, 3, {-1, 0, 0, 0, -1, 0, 0, 0, 1})},
        {"4x1 quaternion", "BlockQuaternionToRotMatrix", matrix(4, 1, {0, 1, 0, 0}),
         matrix(3, 3, {1, 0, 0, 0, -1, 0, 0, 0, -1})},
        {"five elements", "BlockQuaternionToRotMatrix", matrix(1, 5, {1, 0, 0, 0, 0}),
         std::nullopt},
        {"identity to quaternion", "BlockRotMatrixToQuaternion",
         matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}), matrix(1, 4, {1, 0, 0, 0})},
        {"half turn about x to quaternion", "BlockRotMatrixToQuaternion",
         matrix(3, 3, {1, 0, 0, 0, -1, 0, 0, 0, -1}), matrix(1, 4, {0, 1, 0, 0})},
        {"half turn about y to quaternion", "BlockRotMatrixToQuaternion",
         matrix(3, 3, {-1, 0, 0, 0, 1, 0, 0, 0, -1}), matrix(1, 4, {0, 0, 1, 0})},
        {"9x1 matrix", "BlockRotMatrixToQuaternion", matrix(9, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1}),
         std::nullopt},
        {"identity to angle-axis", "BlockRotMatrixToAngleAxis",
         matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}), matrix(1, 4, {0, 1, 0, 0})},
        {"half turn about z to angle-axis", "BlockRotMatrixToAngleAxis",
         matrix(3, 3, {-1, 0, 0, 0, -1, 0, 0, 0, 1}), matrix(1, 4, {3.1415925, 0, 0, 1})},
        {"half turn about x to angle-axis", "BlockRotMatrixToAngleAxis",
         matrix(3, 3, {1, 0, 0, 0, -1, 0, 0, 0, -1}), matrix(1, 4, {3.1415925, 1, 0, 0})},
        {"half turn about y to angle-axis", "BlockRotMatrixToAngleAxis",
         matrix(3, 3, {-1, 0, 0, 0, 1, 0, 0, 0, -1}), matrix(1, 4, {3.1415925, 0, 1, 0})},
        {"3x1 angles", "BlockEulerAnglesToRotMatrix", matrix(3, 1, {M_PI / 2, 0, 0}),
         matrix(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1})},
        {"4x1 angles", "BlockEulerAnglesToRotMatrix", matrix(4, 1, {0, 0, 0, 0}), std::nullopt},
        {"nan quaternion gives nan", "BlockQuaternionToRotMatrix", matrix(1, 4, {nan, 0, 0, 0}),
         matrix(3, 3, {1, nan, nan, nan, 1, nan, nan, nan, 1})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The output's own time is handed back as the expected time, so the value decides the
        // result. The test on out avoids reading the time of an output that was not sent.
        const BlockTest::PassOutput out = convert(c.type, c.input);
        if (!c.expected)
            EXPECT_TRUE(BlockTest::isNoOutput(out));
        else
            EXPECT_TRUE(BlockTest::isOutput(out, *c.expected, out ? out->time : 0, floatMatch()));
    }
}

TEST_F(RotationConversionBlocksTest, UndefinedQuaternionIsLoggedAndNotSent)
{
    const double nan = std::nan("");
    // The second argument names the block, and that name is the bracketed prefix looked for in the
    // log below.
    BlockTest::TestedBlock& block = harness.create("BlockRotMatrixToQuaternion", "toQuat");
    block.feed("rotMatrix", matrix(3, 3, {nan, nan, nan, nan, nan, nan, nan, nan, nan}), 1.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("quat")));
    const std::vector<std::string> log = harness.logTexts();
    // An empty log must stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("[toQuat] The content of quaternion is undefined"), std::string::npos)
        << log.back();
}

TEST_F(RotationConversionBlocksTest, AngleAxisKeepsTheAxisAndPairsWithinOnePass)
{
    BlockTest::TestedBlock& block = harness.create("BlockAngleAxisToQuaternion");
    // The axis is not normalised: with length 2 the z part is 2 sin(pi / 4) = 1.4142135, while the
    // scalar stays cos(pi / 4). The result is therefore not a unit quaternion.
    block.feed("angle", matrix(1, 1, {M_PI / 2}), 1.0);
    block.feed("axis", matrix(3, 1, {0, 0, 2}), 1.0);
    harness.pass();
    const BlockTest::PassOutput& out = block.output("quat");
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 4, {0.7071068, 0, 0, 1.4142135}), out->value,
                                         floatMatch()));

    // A 1x2 angle ends the pass before "axis" is taken: the axis stays in
    // its buffer and pairs with the next angle.
    block.feed("angle", matrix(1, 2, {1, 2}), 2.0);
    block.feed("axis", matrix(1, 3, {1, 0, 0}), 2.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("quat")));
    // Only an angle is fed this time. A half turn giving (0, 1, 0, 0) shows that the x axis kept
    // from the previous pass was used, not the earlier z axis of length 2.
    block.feed("angle", matrix(1, 1, {M_PI}), 3.0);
    harness.pass();
    ASSERT_TRUE(block.output("quat").has_value());
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 4, {0, 1, 0, 0}), block.output("quat")->value,
                                         floatMatch()));

    // An angle alone is used up.
    block.feed("angle", matrix(1, 1, {1}), 4.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("quat")));
    // An angle does not wait for its axis the way an axis waits for its angle: the 1 fed before is
    // gone, so this axis finds no partner and nothing is sent.
    block.feed("axis", matrix(1, 3, {0, 1, 0}), 5.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("quat")));
}

TEST_F(RotationConversionBlocksTest, EachPassStampsItsOwnTime)
{
    BlockTest::TestedBlock& block = harness.create("BlockRotMatrixToEulerAngles");
    const CvxMatrixXd identity = matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    block.feed("rotMatrix", identity, 5.0);
    harness.pass();
    // The pause lets the clock move on between the passes, so that the strict comparison of the
    // two times below can hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    block.feed("rotMatrix", identity, 5.0);
    harness.pass();
    // The list holds one entry per pass, in order, and an entry may be empty. Hence the size and
    // all four entries are checked before they are dereferenced.
    const std::vector<BlockTest::PassOutput>& angles = block.outputs("angles");
    const std::vector<BlockTest::PassOutput>& gimbal = block.outputs("gimbalLock");
    ASSERT_EQ(angles.size(), 2u);
    ASSERT_TRUE(angles[0] && angles[1] && gimbal[0] && gimbal[1]);
    // Both inputs were stamped 5.0, so a later and increasing time shows that the stamp comes from
    // the pass and not from the input.
    EXPECT_GT(angles[0]->time, 5.0);
    EXPECT_LT(angles[0]->time, angles[1]->time);
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 1, {0}), gimbal[1]->value));
}

TEST_F(RotationConversionBlocksTest, EulerOrderSetAsKeyTextAppliesFromTheNextPass)
{
    BlockTest::TestedBlock& block = harness.create("BlockEulerAnglesToRotMatrix");
    // A new block starts with order "0" and the local frame, which the first product below depends
    // on.
    EXPECT_EQ(block.get("eulerOrder"), "0");
    EXPECT_EQ(block.get("frame"), "0");
    const CvxMatrixXd angles = matrix(1, 3, {0.3, 0.2, 0.1});
    // These elementary rotations build the expected matrices independently of the block. Three
    // different angles about three different axes make each order of the factors give a different
    // matrix.
    const auto rz = [](double a) {
        return matrix(3, 3, {std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1});
    };
    const auto ry = [](double a) {
        return matrix(3, 3, {std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a)});
    };
    const auto rx = [](double a) {
        return matrix(3, 3, {1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)});
    };
    block.feed("angles", angles, 1.0);
    harness.pass();
    ASSERT_TRUE(block.output("rotMatrix").has_value());
    EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd(rz(0.3) * ry(0.2) * rx(0.1)),
                                         block.output("rotMatrix")->value, floatMatch()));

    // The order changes but the angles keep their axes: 0.3 stays with z, 0.2 with y and 0.1 with
    // x. Only the sequence of the factors changes, from z y x to z x y.
    block.set("eulerOrder", "3");
    EXPECT_EQ(block.get("eulerOrder"), "3");
    block.feed("angles", angles, 2.0);
    harness.pass();
    ASSERT_TRUE(block.output("rotMatrix").has_value());
    EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd(rz(0.3) * rx(0.1) * ry(0.2)),
                                         block.output("rotMatrix")->value, floatMatch()));

    // Order "3" is still in force. The global frame reverses the product, so z x y becomes y x z
    // with the same angle on each axis.
    block.set("frame", "1");
    block.feed("angles", angles, 3.0);
    harness.pass();
    ASSERT_TRUE(block.output("rotMatrix").has_value());
    EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd(ry(0.2) * rx(0.1) * rz(0.3)),
                                         block.output("rotMatrix")->value, floatMatch()));

    // A refused key must leave the previous one in place, which the next line reads back.
    EXPECT_ANY_THROW(block.set("eulerOrder", "6"));
    EXPECT_EQ(block.get("eulerOrder"), "3");
}

} // namespace
