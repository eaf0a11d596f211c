// The blocks that turn gravity and field triads into attitudes, and back.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "OrientationTestConstants.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/PropertyObserver.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <Poco/Exception.h>

#include <cmath>

namespace
{

using namespace OrientationTest;

using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;
using BlockTest::Pass;

const BlockTest::Match Close = BlockTest::within(1e-12);
// The frame of gravity (0, 0.6, 0.8) and field (1, 0, 0): north, west, up.
const CvxMatrixXd Tilted = matrix(3, 3, {1, 0, 0, 0, 0.8, -0.6, 0, 0.6, 0.8});

// Roll acts first, then pitch, then yaw. Angles are in radians.
CvxMatrixXd eulerZYXMatrix(double yaw, double pitch, double roll)
{
    return rotation(yaw, Eigen::Vector3d::UnitZ()) * rotation(pitch, Eigen::Vector3d::UnitY()) *
           rotation(roll, Eigen::Vector3d::UnitX());
}

// Turns a column vector into the 1 by 3 shape in which the blocks take their triads.
CvxMatrixXd row(const Eigen::Vector3d& v)
{
    return v.transpose();
}

TEST(GeneratorBlockTest, IdealTriadsOfTheAngles)
{
    const double c30 = std::cos(30 * Degree);
    const CvxMatrixXd r = eulerZYXMatrix(30 * Degree, 20 * Degree, 10 * Degree);
    // Row 2 of the attitude is the vertical seen from the sensor and row 0 the horizontal north.
    // The field is 0.5 of north plus cos(30) of the vertical. For a pitch of 90 degrees the rows
    // are (-1, 0, 0) and (0, 0, 1), which gives the field (-c30, 0, 0.5) of the noseDown case.
    const CvxMatrixXd acc = r.row(2), mag = c30 * r.row(2) + 0.5 * r.row(0);
    // The three inputs get different stamps so that the expected time tells which one is used: the
    // outputs carry that of yaw. Angles are in degrees.
    const auto angles = [](double yaw, double pitch, double roll, double t)
    {
        return std::vector<BlockTest::Feed>{
            {"yaw", m({yaw}), t}, {"pitch", m({pitch}), t + 1}, {"roll", m({roll}), t + 2}};
    };
    // The last case shows how inputs are held. A misshaped yaw discards the pitch and roll that
    // came with it, so the next yaw alone gives nothing. That yaw is then kept until pitch and
    // roll arrive, and the output carries its stamp, 2.
    const std::vector<BlockTest::Case> cases = {
        {"level",
         "Filter3a3mGenerator",
         {},
         {Pass{angles(0, 0, 0, 1), {{"3a", m({0, 0, 1}), 1}, {"3m", m({0.5, 0, c30}), 1}}}}},
        {"noseDown",
         "Filter3a3mGenerator",
         {},
         {Pass{angles(0, 90, 0, 1), {{"3a", m({-1, 0, 0}), 1}, {"3m", m({-c30, 0, 0.5}), 1}}}}},
        {"turned",
         "Filter3a3mGenerator",
         {},
         {Pass{angles(30, 20, 10, 4), {{"3a", acc, 4}, {"3m", mag, 4}}},
          // Whole turns wrap away.
          Pass{angles(390, -340, 370, 5), {{"3a", acc, 5}, {"3m", mag, 5}}}}},
        {"misshapedConsumesAll",
         "Filter3a3mGenerator",
         {},
         {Pass{{{"yaw", m({0, 0}), 1}, {"pitch", m({0}), 1}, {"roll", m({0}), 1}},
               {none("3a"), none("3m")}},
          Pass{{{"yaw", m({0}), 2}}, {none("3a"), none("3m")}},
          Pass{{{"pitch", m({0}), 3}, {"roll", m({0}), 3}},
               {{"3a", m({0, 0, 1}), 2}, {"3m", m({0.5, 0, c30}), 2}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, Close);
}

// The output is the stored frame times the relative attitude, at the stamp of the latter. The
// frame starts as the identity, so a relative attitude passes through unchanged until a pair of
// gravity and field has been measured.
TEST(AbsoluteAttitudeBlockTest, RelativeAttitudeInTheLastMeasuredFrame)
{
    const CvxMatrixXd rel = rotation(0.7, {1, 2, 3});
    // The same nine values as a row and as a column. The block goes by the element count and reads
    // both as 3 by 3, while three elements give no output.
    const CvxMatrixXd relRow = Eigen::Map<const CvxMatrixXd>(rel.data(), 1, 9);
    const CvxMatrixXd relColumn = Eigen::Map<const CvxMatrixXd>(rel.data(), 9, 1);
    // In the first case gravity alone arrives at 4 and the field alone at 5. Together they would
    // define another frame, but the output still uses Tilted: a lone half is not kept to be paired
    // in a later pass. At 6 a level pair arrives, its frame is the identity, and the output is the
    // relative attitude itself.
    const std::vector<BlockTest::Case> cases = {
        {"frameFromNewPairsOnly",
         "FilterAbsoluteAttitude",
         {},
         {Pass{{{"rel", rel, 1}}, {{"abs", rel, 1}}},
          Pass{{{"3a", m({0, 0.6, 0.8}), 2}, {"3m", m({1, 0, 0}), 2}, {"rel", rel, 3}},
               {{"abs", Tilted * rel, 3}}},
          Pass{{{"3a", m({1, 0, 0}), 4}, {"rel", rel, 4}}, {{"abs", Tilted * rel, 4}}},
          Pass{{{"3m", m({0, 0, 1}), 5}, {"rel", rel, 5}}, {{"abs", Tilted * rel, 5}}},
          Pass{{{"3a", m({0, 0, 1}), 6}, {"3m", m({1, 0, 1}), 6}, {"rel", rel, 6}},
               {{"abs", rel, 6}}}}},
        {"nineElementsReadAs3x3",
         "FilterAbsoluteAttitude",
         {},
         {Pass{{{"rel", relRow, 1}}, {{"abs", rel, 1}}},
          Pass{{{"rel", relColumn, 2}}, {{"abs", rel, 2}}},
          Pass{{{"rel", m({1, 2, 3}), 3}}, {none("abs")}}}},
        {"misshapedPairKeepsTheFrame",
         "FilterAbsoluteAttitude",
         {},
         {Pass{{{"3a", m({0, 0.6, 0.8}), 1}, {"3m", m({1, 0, 0}), 1}, {"rel", Identity, 1}},
               {{"abs", Tilted, 1}}},
          Pass{{{"3a", m({0, 1}), 2}, {"3m", m({1, 0, 0}), 2}, {"rel", Identity, 2}},
               {{"abs", Tilted, 2}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, Close);
    BlockTest::TestedBlock& block = harness.create("FilterAbsoluteAttitude");
    // Before the first output this block holds zeros, which is not a rotation, although its frame
    // already starts as the identity.
    EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Zero(3, 3), block.heldValue("abs")));
}

TEST(AttitudeBlockTest, ModesAndReference)
{
    // The two fields differ by a turn of 0.2 about z and share the height 0.4, which the yaw mode
    // has to ignore. The field turns by +0.2, so the reported attitude turns by -0.2.
    const CvxMatrixXd field = row({std::cos(0.3), std::sin(0.3), 0.4});
    const CvxMatrixXd turned = row({std::cos(0.5), std::sin(0.5), 0.4});
    // Sine and cosine of 45 degrees. With Coef 3a at 0 the field (1, 0, -1) keeps its direction
    // and becomes the row (h, 0, -h), while up gives way to (h, 0, h). With Coef 3a at 1 it is the
    // other way round: up stays (0, 0, 1) and the field is flattened to (1, 0, 0).
    const double h = std::sqrt(0.5);
    // In static mode the output is the transpose of the reference attitude times the current one,
    // so Tilted as reference and a level pair give the transpose of Tilted. The dynamic modes
    // measure the field's turn in one plane, normal to z for mode 1, y for 2, x for 3 and gravity
    // for 4. Where the field lies along that normal it has no direction in the plane, and the
    // cases expect no output.
    const std::vector<BlockTest::Case> cases = {
        {"static",
         "FilterAttitude",
         {},
         {Pass{{{"3a", m({0, 0, 1}), 1}, {"3m", m({1, 0, 1}), 1}}, {{"attitude", Identity, 1}}},
          Pass{{{"3a", m({0, 0.6, 0.8}), 2}, {"3m", m({1, 0, 0}), 2}}, {{"attitude", Tilted, 2}}},
          Pass{{{"3a", m({0, 0.6, 0.8}), 3}, {"3m", m({1, 0, 0}), 3}},
               {{"attitude", Identity, 3}},
               {"Reference"}},
          Pass{{{"3a", m({0, 0, 1}), 4}, {"3m", m({1, 0, 1}), 4}},
               {{"attitude", Tilted.transpose(), 4}}},
          Pass{{{"3a", m({0, 1}), 5}, {"3m", m({1, 0, 1}), 5}}, {none("attitude")}}}},
        // A field 45 degrees below the horizon made horizontal.
        {"staticWithCoef",
         "FilterAttitude",
         {{"Mode", "5"}, {"Coef 3a", "1"}},
         {Pass{{{"3a", m({0, 0, 1}), 1}, {"3m", m({1, 0, -1}), 1}}, {{"attitude", Identity, 1}}},
          Pass{{}, {none("attitude")}, {}, {{"Coef 3a", "0"}}},
          // Coef 0 keeps the field's inclination.
          Pass{{{"3a", m({0, 0, 1}), 2}, {"3m", m({1, 0, -1}), 2}},
               {{"attitude", matrix(3, 3, {h, 0, -h, 0, 1, 0, h, 0, h}), 2}}}}},
        {"dynamicYaw",
         "FilterAttitude",
         {{"Mode", "1"}},
         {Pass{{{"3a", m({0, 0, 1}), 1}, {"3m", field, 1}},
               {{"attitude", Identity, 1}},
               {"Reference"}},
          Pass{{{"3a", m({0, 0, 1}), 2}, {"3m", turned, 2}},
               {{"attitude", rotation(-0.2, Eigen::Vector3d::UnitZ()), 2}}},
          Pass{{{"3a", m({0, 0, 1}), 3}, {"3m", m({0, 0, 1}), 3}}, {none("attitude")}}}},
        // Before any reference the plane is the one normal to x.
        {"dynamicRollWithoutReference",
         "FilterAttitude",
         {{"Mode", "3"}},
         {Pass{{{"3a", m({0, 0, 1}), 1}, {"3m", m({0, 1, 1}), 1}},
               {{"attitude", rotation(-Pi / 4, Eigen::Vector3d::UnitX()), 1}}},
          Pass{{{"3a", m({0, 0, 1}), 2}, {"3m", m({1, 0, 0}), 2}}, {none("attitude")}}}},
        {"dynamicPitch",
         "FilterAttitude",
         {{"Mode", "2"}},
         {Pass{{{"3a", m({0, 0, 1}), 1}, {"3m", m({1, 0, 0}), 1}},
               {{"attitude", Identity, 1}},
               {"Reference"}},
          Pass{{{"3a", m({0, 0, 1}), 2}, {"3m", m({1, 0, 1}), 2}},
               {{"attitude", rotation(Pi / 4, Eigen::Vector3d::UnitY()), 2}}},
          Pass{{{"3a", m({0, 0, 1}), 3}, {"3m", m({0, 1, 0}), 3}}, {none("attitude")}}}},
        // The plane is normal to gravity; the turn is reported about z.
        {"dynamicHorizontal",
         "FilterAttitude",
         {{"Mode", "4"}},
         {Pass{{{"3a", m({1, 0, 0}), 1}, {"3m", m({0, 1, 0}), 1}},
               {{"attitude", Identity, 1}},
               {"Reference"}},
          Pass{{{"3a", m({1, 0, 0}), 2}, {"3m", m({0, 0, 1}), 2}},
               {{"attitude", rotation(-Pi / 2, Eigen::Vector3d::UnitZ()), 2}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, Close);
}

class AttributeWatch : public Weft::Core::PropertyObserver
{
public:
    // Records the name at every notification, so a test can count how often a property was
    // announced and not just whether.
    void onPropertyChanged(const Weft::Core::AbstractProperty& property) override
    {
        changes.push_back(property.getName());
    }
    std::vector<std::string> changes;
};

void expectNotWritable(BlockTest::TestedBlock& block, const std::string& property)
{
    try
    {
        block.set(property, "0.3");
        // Reached only if the write went through. An exception of another type is not caught here
        // and fails the test as well.
        ADD_FAILURE() << property << " was written";
    }
    catch (const Poco::NoPermissionException& e)
    {
        EXPECT_EQ("Property '" + property + "' is not writable", e.message());
    }
}

TEST(AttitudeBlockTest, CoefficientsStayComplementaryAndWritableOnlyWithCoef)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterAttitude");
    // The block starts in a mode without coefficients, so both are locked until Mode is set to 5.
    expectNotWritable(block, "Coef 3a");
    expectNotWritable(block, "Coef 3m");

    AttributeWatch watch;
    block.filter().properties().registerObserver(&watch);
    block.set("Mode", "5");
    // Changing the mode alters whether the coefficients can be written, and observers have to hear
    // of that, once per coefficient.
    EXPECT_EQ(std::count(watch.changes.begin(), watch.changes.end(), "Coef 3a"), 1);
    EXPECT_EQ(std::count(watch.changes.begin(), watch.changes.end(), "Coef 3m"), 1);

    const struct
    {
        const char* property;
        const char* value;
        double coef3a, coef3m;
    } steps[] = {
        {"Coef 3a", "0.3", 0.3, 0.7}, {"Coef 3a", "1", 1, 0},       {"Coef 3m", "0.25", 0.75, 0.25},
        {"Coef 3m", "0", 1, 0},       {"Coef 3m", "1", 0, 1},       {"Coef 3a", "0", 0, 1},
        {"Coef 3a", "0.5", 0.5, 0.5}, {"Coef 3m", "0.5", 0.5, 0.5},
    };
    // The steps run on one block, each starting from the values the last one left. Writing either
    // coefficient sets the other to 1 minus it: 0.3 for 3a gives 0.7 for 3m, and 0.25 for 3m then
    // gives 0.75 for 3a. The last step writes a value already in place, which must leave the pair
    // as it is.
    for (const auto& s : steps)
    {
        block.set(s.property, s.value);
        EXPECT_EQ(std::stod(block.get("Coef 3a")), s.coef3a) << s.property << " " << s.value;
        EXPECT_EQ(std::stod(block.get("Coef 3m")), s.coef3m) << s.property << " " << s.value;
    }
    // The guard is clear again: a single change is complemented.
    block.set("Coef 3a", "0.2");
    EXPECT_EQ(std::stod(block.get("Coef 3m")), 0.8);

    // The steps above were recorded too. Clearing the list leaves just the announcements caused by
    // leaving mode 5.
    watch.changes.clear();
    block.set("Mode", "3");
    EXPECT_EQ(std::count(watch.changes.begin(), watch.changes.end(), "Coef 3a"), 1);
    expectNotWritable(block, "Coef 3a");
    // The block refers to the observer by address, and the observer is destroyed before the
    // harness, so it has to be taken off the list first.
    block.filter().properties().unregisterObserver(&watch);
}

TEST(AngleDGBlockTest, FitRelativeToTheFirstResult)
{
    const double c = std::cos(0.4), s = std::sin(0.4);
    // A pure yaw of 0.4: gravity unchanged, the field turned back.
    const CvxMatrixXd yawed = m({0.5 * c, -0.5 * s, 0.866});
    const CvxMatrixXd yaw = rotation(0.4, Eigen::Vector3d::UnitZ());
    // The descent stops once the error decreases by less than 1e-8.
    const BlockTest::Match loose = BlockTest::within(1e-3);
    // The output is the transpose of the reference fit times the current fit. The yawed pair comes
    // first and becomes the reference, so the level pair then reads as the opposite yaw. After the
    // Reference command the level pair is the reference, and the same yawed input reads as plus
    // 0.4. Gravity with four elements gives no output.
    const std::vector<BlockTest::Case> cases = {
        {"firstIsReference",
         "FilterAngleDG",
         {},
         {Pass{{{"3a", m({0, 0, 1}), 1}, {"3m", yawed, 1}}, {{"angle", Identity, 1}}},
          Pass{{{"3a", m({0, 0, 1}), 2}, {"3m", m({0.5, 0, 0.866}), 2}},
               {{"angle", yaw.transpose(), 2}}},
          Pass{{{"3a", m({0, 0, 1}), 3}, {"3m", m({0.5, 0, 0.866}), 3}},
               {{"angle", Identity, 3}},
               {"Reference"}},
          Pass{{{"3a", m({0, 0, 1}), 4}, {"3m", yawed, 4}}, {{"angle", yaw, 4}}},
          Pass{{{"3a", m({0, 0, 1, 0}), 5}, {"3m", yawed, 5}}, {none("angle")}}}},
        // Pitch and roll held: a tilt cannot be followed, the turn can.
        {"onlyYawFree",
         "FilterAngleDG",
         {{"Pitch", "0"}, {"Roll", "0"}},
         {Pass{{{"3a", m({0, 0, 1}), 1}, {"3m", m({0.5, 0, 0.866}), 1}}, {{"angle", Identity, 1}}},
          Pass{{{"3a", m({0, 0, 1}), 2}, {"3m", yawed, 2}}, {{"angle", yaw, 2}}},
          Pass{{{"3a", m({0, std::sin(0.3), std::cos(0.3)}), 3}, {"3m", m({0.5, 0, 0.866}), 3}},
               {{"angle", Identity, 3}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, loose);
}

TEST(AngleDGBlockTest, WeightsReachTheFit)
{
    // Gravity and field that no attitude matches exactly: the weights decide
    // which is followed. A zero weight on the field lets gravity alone decide.
    BlockTest::BlockHarness harness(Plugin);
    // Gravity tilted by 0.3 about x while the field stays level. The two contradict each other, so
    // the resulting tilt shows how much each one counts.
    const CvxMatrixXd acc = m({0, std::sin(0.3), std::cos(0.3)});
    const CvxMatrixXd mag = m({0.5, 0, 0.866});
    // Runs a new block with the given weight and returns the tilt about x that its fit settles on,
    // in radians.
    const auto tiltOf = [&](const char* coef3a)
    {
        BlockTest::TestedBlock& block = harness.create("FilterAngleDG", coef3a);
        block.set("Coef 3a", coef3a);
        // The reference is the level attitude.
        block.feed("3a", m({0, 0, 1}), 1);
        block.feed("3m", mag, 1);
        // This pass has to run before the tilted input is fed. It makes the level fit the
        // reference, so the next output is the fit itself and not a difference from some other
        // attitude.
        harness.pass();
        block.feed("3a", acc, 2);
        block.feed("3m", mag, 2);
        harness.pass();
        // For a pure tilt the last row is (0, sin, cos), so the arc tangent of its last two
        // entries gives back the angle.
        const CvxMatrixXd r = block.output("angle")->value;
        // R^T (0, 0, 1) is the gravity the fit explains.
        return std::atan2(r(2, 1), r(2, 2));
    };
    // With the full weight on gravity the whole tilt of 0.3 is followed. At 0.5 the result must
    // lie clearly between the two measurements, and at 0.1 closer to the level field still. The
    // order is checked and not exact values, which depend on the descent.
    EXPECT_NEAR(tiltOf("1"), 0.3, 1e-4);
    const double balanced = tiltOf("0.5");
    EXPECT_GT(balanced, 0.01);
    EXPECT_LT(balanced, 0.29);
    EXPECT_LT(tiltOf("0.1"), balanced);
}

TEST(ConstantPlaneBlockTest, AngleOfTheFieldAboutThePlaneNormal)
{
    // Both fields have the height 0.7 along z, so just their 10 degree turn about z may show. The
    // first one fed becomes the zero direction, whatever its own angle of 0.2.
    const CvxMatrixXd reference = row({std::cos(0.2), std::sin(0.2), 0.7});
    const CvxMatrixXd turned = row({std::cos(0.2 + 10 * Degree), std::sin(0.2 + 10 * Degree), 0.7});
    // The attitude is a rotation about the plane's normal by the reported angle, with the same
    // sign. That sign is opposite to the turn of the field.
    const CvxMatrixXd minus10 = rotation(-10 * Degree, Eigen::Vector3d::UnitZ());
    // In the second case the plane settings change after the first pass, and the normal becomes x
    // once the command is given. Its length of 2 has no influence on the angle. The field along y
    // is then the reference, and z, a quarter turn counterclockwise about x, reads as -Pi / 2. The
    // first field there lies along the old normal and still reports 0.
    const std::vector<BlockTest::Case> cases = {
        {"defaultPlane",
         "FilterConstantPlane",
         {},
         {Pass{{{"3m", reference, 1}}, {{"angle", m({0}), 1}, {"attitude", Identity, 1}}},
          Pass{{{"3m", turned, 2}}, {{"angle", m({-10 * Degree}), 2}, {"attitude", minus10, 2}}},
          Pass{{{"3m", m({1, 0}), 3}}, {none("angle"), none("attitude")}}}},
        // The new plane and reference are taken from the pass after the command.
        {"newPlaneOnReference",
         "FilterConstantPlane",
         {},
         {Pass{{{"3m", m({0, 0, 1}), 1}},
               {{"angle", m({0}), 1}, {"attitude", Identity, 1}},
               {},
               {{"plane.x", "2"}, {"plane.z", "0"}}},
          Pass{{{"3m", m({0, 1, 0}), 2}},
               {{"angle", m({0}), 2}, {"attitude", Identity, 2}},
               {"reference"}},
          Pass{{{"3m", m({0, 0, 1}), 3}},
               {{"angle", m({-Pi / 2}), 3},
                {"attitude", rotation(-Pi / 2, Eigen::Vector3d::UnitX()), 3}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, Close);
}

} // namespace
