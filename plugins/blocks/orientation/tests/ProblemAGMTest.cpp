// The AGM attitude problems: construction contents, settings loads, the
// quaternion transition and the measurement model with its Jacobian.
#include "Orientation/ProblemAGM.h"
#include "Orientation/ProblemAGM_v8.h"

#include "BlockTest/MatrixCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using BlockTest::matrix;

namespace
{

// Exercises both attitude problems through their common base, and each class directly where they
// differ. Tuning is loaded from text such as this string, then the transition and the measurement
// model are called with raw arrays and an order argument that selects the work: in the transition,
// order 1 moves the state and order 2 also writes the matrix; in the measurement, order 0 stores a
// reference, order 1 predicts and order 2 adds the Jacobian. A reference must therefore be stored
// before a prediction is asked for. Marker values in the output arrays reveal writes that should
// not happen.
const std::string V5Settings = "// tuning\n"
                               "[MIG]\n"
                               "**XhatKK = 4 1\n1\n0\n0\n0\n"
                               "**Pf = 4 4\n0.1 0 0 0\n0 0.1 0 0\n0 0 0.1 0\n0 0 0 0.1\n"
                               "**Qd = 4 4\n3 0 0 0\n0 3 0 0\n0 0 3 0\n0 0 0 3\n"
                               "**Rddyn = 6 6\n1 0 0 0 0 0\n0 1 0 0 0 0\n0 0 1 0 0 0\n"
                               "0 0 0 1 0 0\n0 0 0 0 1 0\n0 0 0 0 0 1\n"
                               "**Rdstat = 6 6\n2 0 0 0 0 0\n0 2 0 0 0 0\n0 0 2 0 0 0\n"
                               "0 0 0 2 0 0\n0 0 0 0 2 0\n0 0 0 0 0 2\n"
                               "[Resolution]\n"
                               "alpha_A = 0.1\nalpha_M = 0.2\nalpha_C = 0.3\nT_A = 0.5\n"
                               "T_M = 0.6\nT_setref = 2\nQCoeff = 10\n";

// Meant to be appended to V5Settings, whose last section is Resolution, so these keys fall into
// that section. The two angles are in degrees.
const std::string V8Extra = "alpha_Angle = 30\nlockedModeAngleThreshold = 180\n"
                            "lockedModeDelay = 1.5\nnormeInnovationThreshold = 0.125\n";

// The row-pointer model input: u[0][0] = dt, u[1] = rates, then v8's
// switch and field correction.
struct Input
{
    // The three corrections go down the first column of rows 3 to 5, whereas the rates lie along
    // row 1. The defaults describe a body at rest with the field correction off.
    explicit Input(double dt, std::vector<double> w = {0, 0, 0}, double switchValue = 0,
                   std::vector<double> correction = {0, 0, 0})
        : store(6, 3)
    {
        store[0][0] = dt;
        for (int i = 0; i < 3; ++i)
        {
            store[1][i] = w[i];
            store[3 + i][0] = correction[i];
        }
        store[2][0] = switchValue;
    }
    // The row pointers belong to store, so they are valid only as long as this Input lives.
    double** u() const { return store.get(); }
    RowMatrix store;
};

// Gives a fresh instance of each class, so tests of shared behaviour run on both without one
// test's tuning reaching another.
std::vector<std::unique_ptr<AgmProblemBase>> bothProblems()
{
    std::vector<std::unique_ptr<AgmProblemBase>> problems;
    problems.push_back(std::make_unique<ProblemAGM>());
    problems.push_back(std::make_unique<ProblemAGM_v8>());
    return problems;
}

TEST(ProblemAGMTest, startsWithZeroTuningOfTheDocumentedShapes)
{
    for (const auto& problem : bothProblems())
    {
        // The shapes and the values below are parallel lists and must stay in the same order. The
        // reserved matrix is expected to be empty, not a zero matrix of some size.
        const Eigen::Index zeroShapes[][3] = {{4, 1}, {4, 4}, {4, 1}, {4, 1},
                                              {0, 0}, {6, 6}, {6, 6}, {4, 4}};
        const CvxMatrixXd values[] = {
            problem->getInitialState(),    problem->getInitialCovarianceFactor(),
            problem->getReservedVectorA(), problem->getReservedVectorB(),
            problem->getReservedMatrix(),  problem->getRddyn(),
            problem->getRdstat(),          problem->getQd()};
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(BlockTest::matricesMatch(
                CvxMatrixXd::Zero(zeroShapes[i][0], zeroShapes[i][1]), values[i]))
                << i;
        for (double scalar : {problem->getAlphaA(), problem->getAlphaM(), problem->getTA(),
                              problem->getTM(), problem->getQCoeff(), problem->getTSetref()})
            EXPECT_EQ(scalar, 0.0);
    }
    // These getters are not part of the common base, so each class is checked on its own.
    ProblemAGM_v8 v8;
    EXPECT_EQ(v8.getNormeInnovationThreshold(), 0.0);
    EXPECT_EQ(v8.getLockedModeDelay(), 0.0);
    EXPECT_EQ(ProblemAGM().getAlphaC(), 0.0);
}

TEST(ProblemAGMTest, loadsEveryKeyAndReloadsTheSame)
{
    ProblemAGM problem;
    // The second round loads over values already set and must end with the same ones, so a load
    // replaces and does not accumulate.
    for (int load = 0; load < 2; ++load)
    {
        testing::internal::CaptureStdout();
        ASSERT_TRUE(problem.loadSettings(V5Settings, false));
        // The reader prints a note for each key it can't find, so empty output shows that every
        // key the problem asks for was in the text.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(
            BlockTest::matricesMatch(matrix(4, 1, {1, 0, 0, 0}), problem.getInitialState()));
        EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Identity(4, 4) * 0.1,
                                             problem.getInitialCovarianceFactor()));
        EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Identity(4, 4) * 3, problem.getQd()));
        EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Identity(6, 6), problem.getRddyn()));
        EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Identity(6, 6) * 2, problem.getRdstat()));
        EXPECT_EQ(problem.getAlphaA(), 0.1);
        EXPECT_EQ(problem.getAlphaM(), 0.2);
        EXPECT_EQ(problem.getAlphaC(), 0.3);
        EXPECT_EQ(problem.getTA(), 0.5);
        EXPECT_EQ(problem.getTM(), 0.6);
        EXPECT_EQ(problem.getTSetref(), 2.0);
        EXPECT_EQ(problem.getQCoeff(), 10.0);
    }
}

// A source that can't be read fails the load and leaves all earlier values in place, unlike a
// readable source with missing keys, which succeeds and sets those keys to 0.
TEST(ProblemAGMTest, anUnreadableSourceKeepsTheTuning)
{
    for (const auto& problem : bothProblems())
    {
        testing::internal::CaptureStdout();
        // With false the first argument is the settings text itself; with true it is a path to
        // read. The older problem accepts the extra v8 keys as well.
        ASSERT_TRUE(problem->loadSettings(V5Settings + V8Extra, false));
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(problem->loadSettings("/nonexistent/AGMAttitude.par", true));
        EXPECT_EQ(problem->getAlphaA(), 0.1);
        EXPECT_EQ(problem->getQCoeff(), 10.0);
        EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Identity(6, 6), problem->getRddyn()));
    }
}

TEST(ProblemAGMTest, missingKeysLoadAsZeroWithTheReadersNotes)
{
    ProblemAGM problem;
    std::string withoutQCoeff = V5Settings;
    // Erases from the key to the end of the text, which removes this one setting only because it
    // is the last.
    withoutQCoeff.erase(withoutQCoeff.find("QCoeff"));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(problem.loadSettings(withoutQCoeff, false));
    const std::string notes = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // text after it is the source itself and is not compared.
    EXPECT_EQ(notes.rfind("Unable to locate specified value: QCoeff\n(but Key:Resolution exist.)\n"
                          "(keyfile is ",
                          0),
              0u)
        << notes;
    EXPECT_EQ(problem.getQCoeff(), 0.0);

    // A file of the earlier generations read by the v8 problem.
    ProblemAGM_v8 v8;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(v8.loadSettings(V5Settings, false));
    const std::string v8Notes = testing::internal::GetCapturedStdout();
    // The newline after the key makes the whole name match, not just the beginning of a longer
    // one.
    for (const char* key :
         {"alpha_Angle", "lockedModeAngleThreshold", "lockedModeDelay", "normeInnovationThreshold"})
        EXPECT_NE(v8Notes.find(std::string("Unable to locate specified value: ") + key + "\n"),
                  std::string::npos)
            << key;
    size_t lines = 0;
    for (char c : v8Notes)
        lines += c == '\n';
    // Three lines per note; the text source is repeated in each.
    EXPECT_EQ(v8Notes.find("Unable to locate specified key"), std::string::npos);
    // The settings text has 39 newlines, so each note takes 42 lines and the four notes 168. A
    // further note, for instance about a key both generations share, would change the count.
    EXPECT_EQ(lines, 4 * (3 + static_cast<size_t>(
                                  std::count(V5Settings.begin(), V5Settings.end(), '\n'))));
    EXPECT_EQ(v8.getSinAlphaAngle(), 0.0);
    EXPECT_EQ(v8.getLockedModeAngleThreshold(), 0.0);
    EXPECT_EQ(v8.getLockedModeDelay(), 0.0);
    EXPECT_EQ(v8.getNormeInnovationThreshold(), 0.0);
    EXPECT_EQ(v8.getAlphaA(), 0.1);
    EXPECT_EQ(v8.getQCoeff(), 10.0);
}

TEST(ProblemAGMTest, v8ConvertsItsAngles)
{
    ProblemAGM_v8 v8;
    ASSERT_TRUE(v8.loadSettings(V5Settings + V8Extra, false));
    // The sine of the angle is kept, not the angle: sin(30 deg) = 0.5, with room for the rounding
    // of the conversion. The locked mode threshold is kept in radians, so 180 becomes pi.
    EXPECT_NEAR(v8.getSinAlphaAngle(), 0.5, 1e-15);
    EXPECT_EQ(v8.getLockedModeAngleThreshold(), 3.141592653589793);
    EXPECT_EQ(v8.getLockedModeDelay(), 1.5);
    EXPECT_EQ(v8.getNormeInnovationThreshold(), 0.125);
}

TEST(ProblemAGMTest, transitionTurnsTheQuaternionByTheRates)
{
    // At a half-angle of 2^-27 the cosine is 1 - 2^-55, which rounds to 1 in double precision, so
    // the linear and the exact formula agree there.
    const double small = std::ldexp(1.0, -27);
    struct Case
    {
        const char* name;
        int order;
        double dt;
        std::vector<double> w;
        std::vector<double> expected;
        bool writesF;
    };
    // A rate of 1 over 0.01 s turns by 0.01, and a quaternion holds the half-angle, 0.005.
    const double c = std::cos(0.005), s = std::sin(0.005);
    // Half-angles just below and just above the linearised branch's bound.
    const double below = 2 * small * (1 - 1e-6), above = 2 * small * (1 + 1e-6);
    const std::vector<Case> cases = {
        {"no rate", 2, 0.01, {0, 0, 0}, {1, 0, 0, 0}, true},
        {"about x", 2, 0.01, {1, 0, 0}, {c, s, 0, 0}, true},
        {"about y", 2, 0.01, {0, 1, 0}, {c, 0, s, 0}, true},
        {"about z", 2, 0.01, {0, 0, 1}, {c, 0, 0, s}, true},
        {"order 0 does nothing", 0, 0.01, {1, 0, 0}, {1, 0, 0, 0}, false},
        {"negative order does nothing", -1, 0.01, {1, 0, 0}, {1, 0, 0, 0}, false},
        {"order 1 leaves F", 1, 0.01, {1, 0, 0}, {c, s, 0, 0}, false},
        {"just below the bound",
         2,
         1.0,
         {below, 0, 0},
         {std::cos(below / 2), std::sin(below / 2), 0, 0},
         true},
        {"just above the bound",
         2,
         1.0,
         {above, 0, 0},
         {std::cos(above / 2), std::sin(above / 2), 0, 0},
         true},
    };
    for (const auto& problem : bothProblems())
        for (const Case& k : cases)
        {
            SCOPED_TRACE(k.name);
            Input input(k.dt, k.w);
            double x[4] = {1, 0, 0, 0};
            RowMatrix F(4, 4);
            // A marker: it must survive when the order leaves F alone, and becomes 1 when F is
            // written.
            F[0][0] = 42;
            EXPECT_EQ(problem->transition(x, 0, k.order, F.get(), nullptr, 2, input.u()), 0);
            // Doubles just below 1 are about 1.1e-16 apart, so a component near 1 has to match to
            // the last bit.
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(x[i], k.expected[i], 1e-16) << i;
            EXPECT_NEAR(std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3]), 1.0,
                        1e-15);
            if (!k.writesF)
            {
                EXPECT_EQ(F[0][0], 42.0);
                continue;
            }
            // F is the first-order matrix, the identity plus half the step times the rates. Its
            // diagonal is exactly 1 even though the state itself is turned with the cosine,
            // 0.9999875 in the cases of rate 1.
            const double h = 0.5 * k.dt, a = h * k.w[0], b = h * k.w[1], cz = h * k.w[2];
            const CvxMatrixXd expectedF =
                matrix(4, 4, {1, -a, -b, -cz, a, 1, cz, -b, b, -cz, 1, a, cz, b, -a, 1});
            EXPECT_TRUE(
                BlockTest::matricesMatch(expectedF, Eigen::Map<const CvxMatrixXd>(F[0], 4, 4)));
        }
}

TEST(ProblemAGMTest, transitionComposesTheIncrementOnTheBodySide)
{
    // Turning q = Rz(90 deg) about body x: q (x) dq, not dq (x) q.
    ProblemAGM problem;
    const double r = std::sqrt(0.5);
    double x[4] = {r, 0, 0, r};
    // Half a second at pi turns by 90 degrees, so the increment is (r, r, 0, 0). Composed on the
    // other side it would give (0.5, 0.5, -0.5, 0.5), so the sign of the third component tells the
    // two orders apart.
    Input input(0.5, {M_PI, 0, 0});
    RowMatrix F(4, 4);
    problem.transition(x, 0, 2, F.get(), nullptr, 2, input.u());
    // (r, 0, 0, r) (x) (r, r, 0, 0) = (0.5, 0.5, 0.5, 0.5)
    for (double v : x)
        EXPECT_NEAR(v, 0.5, 1e-15);
}

// One row of the prediction table: which problem to build, the switch and correction it is given,
// and the six predicted values, gravity first and field after.
struct MeasureCase
{
    const char* name;
    bool v8;
    double switchValue;
    std::vector<double> correction;
    std::vector<double> expected;
};

// With the identity quaternion the prediction is the stored reference itself, so signs and
// corrections show directly. The correction is added to the field when the v8 switch reaches 1:
// 0.2 + 0.1 and 0.4 - 0.1 both give 0.3. The older problem ignores switch and correction. NaN
// counts as off, since comparisons with it are false.
TEST(ProblemAGMTest, measurePredictsFromTheStoredReference)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<MeasureCase> cases = {
        {"gravity stored negated", false, 1.0, {0.1, 0, -0.1}, {0, 0, -9.81, 0.2, 0, 0.4}},
        {"v8 stores it as given", true, 0.0, {0.1, 0, -0.1}, {0, 0, 9.81, 0.2, 0, 0.4}},
        {"v8 switch on corrects the field", true, 1.0, {0.1, 0, -0.1}, {0, 0, 9.81, 0.3, 0, 0.3}},
        {"v8 switch 0.999 does not", true, 0.999, {0.1, 0, -0.1}, {0, 0, 9.81, 0.2, 0, 0.4}},
        {"v8 switch NaN does not", true, nan, {0.1, 0, -0.1}, {0, 0, 9.81, 0.2, 0, 0.4}},
    };
    for (const MeasureCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AgmProblemBase> problem;
        if (c.v8)
            problem = std::make_unique<ProblemAGM_v8>();
        else
            problem = std::make_unique<ProblemAGM>();
        double reference[6] = {0, 0, 9.81, 0.2, 0, 0.4};
        Input input(0.01, {0, 0, 0}, c.switchValue, c.correction);
        // Order 0 only stores the reference, so the output pointers may be null. The same input is
        // used as for the prediction, which lets the later call with the switch off show that no
        // correction was stored along with it.
        EXPECT_EQ(problem->measure(reference, 0, nullptr, nullptr, nullptr, 6, input.u()), 0);
        double q[4] = {1, 0, 0, 0};
        double y[6] = {};
        RowMatrix H(6, 4);
        H[0][0] = 42;
        problem->measure(q, 1, y, H.get(), nullptr, 6, input.u());
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(y[i], c.expected[i], 1e-15) << i;
        EXPECT_EQ(H[0][0], 42.0) << "order 1 writes no Jacobian";
        // The correction lasts one call: the stored reference is unchanged.
        Input off(0.01);
        // Overwrites y from the call above, so the field values read next come from this call
        // alone.
        problem->measure(q, 1, y, H.get(), nullptr, 6, off.u());
        EXPECT_NEAR(y[3], 0.2, 1e-15);
        EXPECT_NEAR(y[5], 0.4, 1e-15);
        // A negative order returns at once.
        double untouched[6] = {7, 7, 7, 7, 7, 7};
        problem->measure(q, -1, untouched, H.get(), nullptr, 6, input.u());
        EXPECT_EQ(untouched[0], 7.0);
        EXPECT_EQ(H[0][0], 42.0);
    }
}

// Compares each column of the Jacobian with the change of the prediction when one quaternion
// component moves. The switch alternates between trials, so v8 is covered with and without its
// correction.
TEST(ProblemAGMTest, jacobianMatchesCentralDifferencesForAnyQuaternion)
{
    // The fixed seed makes every run draw the same trials, so a reported trial number can be
    // reproduced.
    std::mt19937 random(99);
    std::normal_distribution<double> normal(0.0, 1.0);
    for (const bool v8 : {false, true})
        for (int trial = 0; trial < 20; ++trial)
        {
            std::unique_ptr<AgmProblemBase> problem;
            if (v8)
                problem = std::make_unique<ProblemAGM_v8>();
            else
                problem = std::make_unique<ProblemAGM>();
            double reference[6];
            for (double& r : reference)
                r = normal(random);
            // The draws stand in a braced list, which is evaluated from left to right, so the
            // sequence does not depend on the compiler.
            Input input(0.01, {0, 0, 0}, trial % 2 ? 1.0 : 0.0,
                        {normal(random), normal(random), normal(random)});
            problem->measure(reference, 0, nullptr, nullptr, nullptr, 6, input.u());
            // Not a unit quaternion: the model treats the components as independent.
            double q[4];
            for (double& v : q)
                v = 1.5 * normal(random);
            double y[6];
            RowMatrix H(6, 4);
            problem->measure(q, 2, y, H.get(), nullptr, 6, input.u());
            // The error of a central difference falls with the square of the step, about 1e-10
            // here, while a much smaller step would let rounding in the subtraction dominate.
            const double step = 1e-5;
            for (int j = 0; j < 4; ++j)
            {
                double plus[4], minus[4], yPlus[6], yMinus[6];
                std::copy(q, q + 4, plus);
                std::copy(q, q + 4, minus);
                plus[j] += step;
                minus[j] -= step;
                // Order 1 writes no Jacobian, so null is accepted in its place. Both calls use the
                // same input, and hence the same correction, as the analytic result.
                problem->measure(plus, 1, yPlus, nullptr, nullptr, 6, input.u());
                problem->measure(minus, 1, yMinus, nullptr, nullptr, 6, input.u());
                for (int i = 0; i < 6; ++i)
                    EXPECT_NEAR(H[i][j], (yPlus[i] - yMinus[i]) / (2 * step),
                                1e-7 * std::max(1.0, std::abs(H[i][j])))
                        << "v8 " << v8 << " trial " << trial << " H[" << i << "][" << j << "]";
            }
        }
}

} // namespace
