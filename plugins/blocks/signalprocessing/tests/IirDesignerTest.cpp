// The IIR designers against the reference designs, their filtering step and
// their state: restarts on a new shape, resets that keep the shape.
#include "BlockTest/MatrixCompare.h"
#include "BlockTest/OracleTable.h"

#include "Weft/Blocks/SignalProcessing/EllipticIirDesigner.h"
#include "Weft/Blocks/SignalProcessing/PrototypeIirDesigner.h"
#include "WeftTest/ExpectFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace
{

using BlockTest::matrix;
using Weft::Blocks::EllipticIirDesigner;
using Weft::Blocks::IirDesigner;
using Weft::Blocks::IirPrototype;
using Weft::Blocks::PrototypeIirDesigner;

// Names other than Bessel and Chebyshev fall through to Butterworth, so a misspelt family in a
// table would silently be compared with a Butterworth design. Elliptic has to be handled before
// this call, as designerFor does.
IirPrototype prototypeNamed(const std::string& family)
{
    if (family == "Bessel")
        return IirPrototype::Bessel;
    if (family == "Chebyshev")
        return IirPrototype::Chebyshev;
    return IirPrototype::Butterworth;
}

// The designer a table case describes (see make_iir_tables.py for the layout).
std::unique_ptr<IirDesigner> designerFor(const BlockTest::OracleCase& c)
{
    // The first input holds the design parameters as one flat vector. Band and order come first in
    // both layouts; after them an elliptic case has four numbers, any other family a flag and
    // three numbers.
    const CvxMatrixXd& p = *c.inputs.at(0);
    const auto band = static_cast<std::uint32_t>(p(0));
    const auto order = static_cast<std::uint32_t>(p(1));
    if (c.type == "Elliptic")
        return std::make_unique<EllipticIirDesigner>(band, order, p(2), p(3), p(4), p(5));
    // The table stores the flag as a number: exactly 1.0 selects the matched Z method, any other
    // value the bilinear transform.
    return std::make_unique<PrototypeIirDesigner>(prototypeNamed(c.type), band, order, p(2) == 1.0,
                                                  p(3), p(4), p(5));
}

CvxMatrixXd row(const std::vector<double>& values)
{
    // The map only views the vector's memory; converting it to the return type copies the values,
    // so a temporary vector may be passed in.
    return Eigen::Map<const CvxMatrixXd>(values.data(), 1,
                                         static_cast<Eigen::Index>(values.size()));
}

// Within tolerance times the largest expected coefficient.
::testing::AssertionResult coefficientsMatch(const CvxMatrixXd& expected, const CvxMatrixXd& actual,
                                             double tolerance)
{
    // The counts are compared first because Eigen needs equal sizes for the subtraction below.
    if (expected.cols() != actual.cols())
        return ::testing::AssertionFailure()
               << actual.cols() << " coefficients, expected " << expected.cols();
    // The allowance is absolute and shared by all coefficients: with a largest one of 4 and a
    // tolerance of 1e-10, each may be off by 4e-10, however small it is itself.
    const double largest = expected.cwiseAbs().maxCoeff();
    const double difference = (expected - actual).cwiseAbs().maxCoeff();
    // Written as a negated <= so that a NaN difference fails too; a plain > would let it pass.
    if (!(difference <= tolerance * largest))
        return ::testing::AssertionFailure()
               << "differ by " << difference << " of " << largest << "\nexpected " << expected
               << "\nactual   " << actual;
    return ::testing::AssertionSuccess();
}

// The outputs of a case are, in order, the numerator, the denominator, the gain and a flag telling
// whether the gain can be compared.
TEST(IirDesignerTest, designsMatchTheReferenceDesigns)
{
    const auto cases = BlockTest::readOracleTable(ORACLE_DIR "/IirDesigns.table");
    // A fixed count makes a truncated or partly read table fail, where the loop below would just
    // run fewer cases.
    ASSERT_EQ(960u, cases.size());
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.type + " " + c.name + " (" + c.where + ")");
        const std::unique_ptr<IirDesigner> designer = designerFor(c);
        // One filtering step comes before the coefficients and the gain are read, as in the other
        // tests that read them. A single zero is enough, because the design does not depend on the
        // signal.
        designer->filter(matrix(1, 1, {0.0}));
        const CvxMatrixXd b = row(designer->getXCoefficients());
        const CvxMatrixXd a = row(designer->getYCoefficients());
        const double expectedGain = (*c.outputs[2])(0, 0);
        // The flag is stored as a number. Where it is not 1.0 the gain check is skipped, but both
        // polynomials are still compared.
        const bool gainComparable = (*c.outputs[3])(0, 0) == 1.0;
        EXPECT_TRUE(coefficientsMatch(*c.outputs[1], a, 1e-10));
        // An elliptic numerator carries the gain: its polynomial is compared
        // without, and the gain on its own.
        if (c.type == "Elliptic")
            EXPECT_TRUE(
                coefficientsMatch(*c.outputs[0] / expectedGain, b / designer->getGain(), 1e-10));
        else
            EXPECT_TRUE(coefficientsMatch(*c.outputs[0], b, 1e-10));
        // The script's gains from roots and from polynomials agree to 1e-10
        // there; ours, evaluated with other roundings, get a little more room.
        if (gainComparable)
            EXPECT_NEAR(expectedGain, designer->getGain(), 1e-9 * std::abs(expectedGain));
    }
}

// Each row of the signal is one time step of a 3 x 2 matrix, and the same row of the expected
// output is the answer to it.
TEST(IirDesignerTest, filtersEveryElementByTheRecurrence)
{
    BlockTest::Match match;
    match.tolerance = 1e-9;
    const auto cases = BlockTest::readOracleTable(ORACLE_DIR "/IirFiltering.table");
    ASSERT_EQ(6u, cases.size());
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.type + " " + c.name);
        // A new designer for each case gives it a zero history. Within a case the history carries
        // over, so the rows must be fed in order.
        const std::unique_ptr<IirDesigner> designer = designerFor(c);
        const CvxMatrixXd& signal = *c.inputs.at(1);
        const CvxMatrixXd& expected = *c.outputs.at(0);
        for (Eigen::Index step = 0; step < signal.rows(); ++step)
        {
            // The map reads six consecutive values from the start of the row. This relies on a row
            // being contiguous in memory and having at least six columns.
            const CvxMatrixXd input = Eigen::Map<const CvxMatrixXd>(signal.row(step).data(), 3, 2);
            const CvxMatrixXd output = designer->filter(input);
            const CvxMatrixXd wanted =
                Eigen::Map<const CvxMatrixXd>(expected.row(step).data(), 3, 2);
            // The first wrong step ends the test, since the recursion would carry its error into
            // the steps after it.
            ASSERT_TRUE(BlockTest::matricesMatch(wanted, output, match)) << "step " << step;
            // getOutput has to give back what the latest filter call returned.
            EXPECT_TRUE(BlockTest::matricesMatch(output, designer->getOutput()));
        }
    }
}

TEST(IirDesignerTest, firstOrderHalfBandLowPassAveragesTwoSamples)
{
    // With the edge at 0.5 of the Nyquist frequency this design reduces to y[n] = (x[n] + x[n-1])
    // / 2, which can be checked by hand.
    PrototypeIirDesigner designer(IirPrototype::Butterworth, Weft::Blocks::IirLowPass, 1, false,
                                  0.5, 0.0);
    // The sample before the first counts as 0: (0 + 2) / 2 = 1, (2 + 4) / 2 = 3, (4 + 6) / 2 = 5,
    // (6 - 2) / 2 = 2.
    const std::vector<double> inputs = {2.0, 4.0, 6.0, -2.0};
    const std::vector<double> outputs = {1.0, 3.0, 5.0, 2.0};
    for (std::size_t i = 0; i < inputs.size(); ++i)
        EXPECT_NEAR(outputs[i], designer.filter(matrix(1, 1, {inputs[i]}))(0, 0), 1e-15);
    // The gain is a divisor kept apart from the numerator: the coefficients stay 1 and 1, and
    // dividing by 2 makes the average.
    EXPECT_NEAR(2.0, designer.getGain(), 1e-15);
    const std::vector<double> b = designer.getXCoefficients();
    const std::vector<double> a = designer.getYCoefficients();
    ASSERT_EQ(2u, b.size());
    ASSERT_EQ(2u, a.size());
    EXPECT_NEAR(1.0, b[0], 1e-15);
    EXPECT_NEAR(1.0, b[1], 1e-15);
    EXPECT_NEAR(0.0, a[0], 1e-15);
    // The last entry belongs to the highest power of z, the current output. Prototype designs
    // store it as -1, elliptic ones as +1.
    EXPECT_EQ(-1.0, a[1]);
    // The analog pole -2 maps to 0; the zero at -1 is the bilinear transform's.
    ASSERT_EQ(1u, designer.getSPlane().getPoleCount());
    EXPECT_NEAR(0.0, std::abs(designer.getSPlane().poles()[0] + 2.0), 1e-15);
    EXPECT_EQ(0u, designer.getSPlane().getZeroCount());
    ASSERT_EQ(1u, designer.getZPlane().getPoleCount());
    // The bilinear transform z = (2 + s) / (2 - s) takes s = -2 to 0 / 4 = 0.
    EXPECT_NEAR(0.0, std::abs(designer.getZPlane().poles()[0]), 1e-15);
    ASSERT_EQ(1u, designer.getZPlane().getZeroCount());
    EXPECT_EQ(-1.0, designer.getZPlane().zeros()[0]);
}

// An odd order leaves one real zero after the conjugate pairs. Order 5 has 3 analog poles and 2
// analog zeros listed, and in the z plane two pairs followed by the zero at -1.
TEST(IirDesignerTest, ellipticLowPassOfOddOrderHasItsLastZeroAtMinusOne)
{
    for (std::uint32_t order : {1u, 3u, 5u, 7u})
    {
        SCOPED_TRACE("order " + std::to_string(order));
        EllipticIirDesigner designer(Weft::Blocks::IirLowPass, order, 0.2, 0.5, -40.0, 0.0);
        designer.filter(matrix(1, 1, {0.0}));
        // One analog pole per conjugate pair or real pole, one zero per pair.
        EXPECT_EQ((order + 1) / 2, designer.getSPlane().getPoleCount());
        EXPECT_EQ(order / 2, designer.getSPlane().getZeroCount());
        const std::vector<std::complex<double>>& zeros = designer.getZPlane().zeros();
        // The count is asserted because the loop and back() below depend on it.
        ASSERT_EQ(order, zeros.size());
        // The pairs are stored side by side. The bound i + 1 < size leaves out the single last
        // zero, and for order 1 the loop does not run at all.
        for (std::size_t i = 0; i + 1 < zeros.size(); i += 2)
        {
            // The pairs lie on the unit circle.
            EXPECT_NEAR(1.0, std::abs(zeros[i]), 1e-12);
            EXPECT_EQ(std::conj(zeros[i]), zeros[i + 1]);
        }
        EXPECT_EQ(-1.0, zeros.back());
    }
}

// One design shape and the number of coefficients expected from it: nb for getXCoefficients, na
// for getYCoefficients.
struct Lengths
{
    std::uint32_t band;
    std::uint32_t order;
    bool matchedZ;
    std::size_t nb;
    std::size_t na;
};

TEST(IirDesignerTest, coefficientCountsFollowBandOrderAndMethod)
{
    // Each count is the number of roots plus one. Band-pass and band-stop designs double the
    // poles: order 3 gives 6 poles and 7 coefficients. The bilinear transform fills the numerator
    // up to the same length, while matched Z keeps fewer zeros in two shapes: none for the
    // low-pass, hence 1, and 3 for the band-pass of order 3, hence 4.
    const std::vector<Lengths> lengths = {
        {Weft::Blocks::IirLowPass, 4, true, 1, 5},      {Weft::Blocks::IirLowPass, 4, false, 5, 5},
        {Weft::Blocks::IirHighPass, 4, true, 5, 5},     {Weft::Blocks::IirBandPass, 3, true, 4, 7},
        {Weft::Blocks::IirBandPass, 3, false, 7, 7},    {Weft::Blocks::IirBandStop, 3, true, 7, 7},
        {Weft::Blocks::IirBandPass, 10, false, 21, 21},
    };
    // The three prototypes share the expected counts, because the length depends on band, order
    // and method, not on where the roots lie.
    for (const Lengths& l : lengths)
        for (IirPrototype prototype :
             {IirPrototype::Bessel, IirPrototype::Butterworth, IirPrototype::Chebyshev})
        {
            SCOPED_TRACE("band " + std::to_string(l.band) + " order " + std::to_string(l.order));
            PrototypeIirDesigner designer(prototype, l.band, l.order, l.matchedZ, 0.2, 0.4);
            designer.filter(matrix(1, 1, {1.0}));
            EXPECT_EQ(l.nb, designer.getXCoefficients().size());
            EXPECT_EQ(l.na, designer.getYCoefficients().size());
        }
    for (std::uint32_t band : {1u, 2u, 4u, 8u})
        for (std::uint32_t order = 1; order <= 10; ++order)
        {
            EllipticIirDesigner designer(band, order, 0.2, 0.5, -40.0, 0.4);
            designer.filter(matrix(1, 1, {1.0}));
            // Types 1 and 2 keep the order, types 4 and 8 double it: order 3 gives 4 coefficients
            // or 7.
            const std::size_t zOrder = band <= 2 ? order : 2 * order;
            EXPECT_EQ(zOrder + 1, designer.getXCoefficients().size());
            // Asserted, as back() on the next line needs a vector that is not empty.
            ASSERT_EQ(zOrder + 1, designer.getYCoefficients().size());
            EXPECT_EQ(1.0, designer.getYCoefficients().back());
        }
}

// H(z) of the published coefficients, ascending powers; elliptic designs add
// the recursion with the opposite sign.
double responseAt(const IirDesigner& designer, double z, bool elliptic)
{
    double numerator = 0.0;
    double denominator = 0.0;
    // Holds z to the power of the current coefficient. It is set back to 1 before the second
    // polynomial, which starts again at the constant term.
    double power = 1.0;
    const std::vector<double> b = designer.getXCoefficients();
    const std::vector<double> a = designer.getYCoefficients();
    for (double coefficient : b)
    {
        numerator += coefficient * power;
        power *= z;
    }
    power = 1.0;
    for (double coefficient : a)
    {
        denominator += coefficient * power;
        power *= z;
    }
    // Prototype designs need the minus sign because their leading denominator coefficient is -1,
    // and the gain because their numerator leaves it out. For the two-sample average at z = 1 this
    // gives 2 / (1 * 2) = 1.
    return numerator / (elliptic ? denominator : -denominator * designer.getGain());
}

TEST(IirDesignerTest, ellipticResponseAtTheBandEdgesOfTheRipple)
{
    const double passRipple = 0.5;
    // The ripple in decibels as a power ratio, about 1.122 for 0.5 dB; its square root is the
    // amplitude ratio.
    const double e = std::pow(10.0, passRipple / 10.0);
    for (std::uint32_t order = 1; order <= 10; ++order)
    {
        SCOPED_TRACE("order " + std::to_string(order));
        EllipticIirDesigner lowPass(Weft::Blocks::IirLowPass, order, 0.3, passRipple, -40.0, 0.0);
        lowPass.filter(matrix(1, 1, {0.0}));
        // z = 1 is frequency zero. There an odd order sits at the top of the ripple, 1, and an
        // even order at the bottom, 1 / sqrt(1.122), about 0.944.
        EXPECT_NEAR(order % 2 == 1 ? 1.0 : 1.0 / std::sqrt(e), responseAt(lowPass, 1.0, true),
                    1e-9);
        if (order % 2 == 1)
        {
            EllipticIirDesigner highPass(Weft::Blocks::IirHighPass, order, 0.3, passRipple, -40.0,
                                         0.0);
            highPass.filter(matrix(1, 1, {0.0}));
            // z = -1 is the Nyquist frequency, which is to the high-pass what frequency zero is to
            // the low-pass.
            EXPECT_NEAR(1.0, responseAt(highPass, -1.0, true), 1e-9);
        }
    }
}

// A constant input is a step from the zero history. The two elements differ in sign and size, so a
// history shared between them would show.
TEST(IirDesignerTest, lowPassStepsSettleAtOneAndHighPassAtZero)
{
    for (IirPrototype prototype :
         {IirPrototype::Bessel, IirPrototype::Butterworth, IirPrototype::Chebyshev})
        for (bool matchedZ : {false, true})
        {
            PrototypeIirDesigner lowPass(prototype, Weft::Blocks::IirLowPass, 4, matchedZ, 0.3,
                                         0.0);
            PrototypeIirDesigner highPass(prototype, Weft::Blocks::IirHighPass, 4, matchedZ, 0.3,
                                          0.0);
            CvxMatrixXd low;
            CvxMatrixXd high;
            // 500 steps let the transient die out below the tolerance; only the outputs of the
            // last step are compared.
            for (int i = 0; i < 500; ++i)
            {
                low = lowPass.filter(matrix(1, 2, {1.0, -3.0}));
                high = highPass.filter(matrix(1, 2, {1.0, -3.0}));
            }
            BlockTest::Match match;
            match.tolerance = 1e-9;
            EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 2, {1.0, -3.0}), low, match));
            EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 2, {0.0, 0.0}), high, match));
            // The same limit computed from the coefficients instead of by running the filter. The
            // absolute value leaves the sign to the step check above.
            EXPECT_NEAR(1.0, std::abs(responseAt(lowPass, 1.0, false)), 1e-12);
        }
}

// The outputs of a fresh designer of the same design for inputs.
std::vector<CvxMatrixXd> freshOutputs(const std::vector<CvxMatrixXd>& inputs)
{
    // These parameters must stay equal to those in newShapeOrResetStartsFromZero, or the
    // comparison there means nothing.
    PrototypeIirDesigner designer(IirPrototype::Butterworth, Weft::Blocks::IirBandPass, 2, false,
                                  0.1, 0.3);
    std::vector<CvxMatrixXd> outputs;
    // The inputs go through one designer in order, so each output after the first also depends on
    // the inputs before it.
    for (const CvxMatrixXd& input : inputs)
        outputs.push_back(designer.filter(input));
    return outputs;
}

TEST(IirDesignerTest, newShapeOrResetStartsFromZero)
{
    PrototypeIirDesigner designer(IirPrototype::Butterworth, Weft::Blocks::IirBandPass, 2, false,
                                  0.1, 0.3);
    // Fills the history with values other than zero. The 1 x 3 input has as many elements as the 3
    // x 1 ones that follow, so a restart that looked only at the element count would be missed.
    for (int i = 0; i < 5; ++i)
        designer.filter(matrix(1, 3, {1.0, 2.0, 3.0}));
    const std::vector<CvxMatrixXd> column = {matrix(3, 1, {1.0, -1.0, 0.5}),
                                             matrix(3, 1, {0.0, 2.0, 1.0})};
    const std::vector<CvxMatrixXd> expected = freshOutputs(column);
    // The second input matters as well: its output shows that the history builds up normally again
    // after the restart.
    for (std::size_t i = 0; i < column.size(); ++i)
        EXPECT_TRUE(BlockTest::matricesMatch(expected[i], designer.filter(column[i])));

    // A reset without a shape keeps the 3 x 1 shape and clears the state.
    designer.reset(0, 0);
    // The output is already zero after the reset, before any filter call.
    EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Zero(3, 1), designer.getOutput()));
    for (std::size_t i = 0; i < column.size(); ++i)
        EXPECT_TRUE(BlockTest::matricesMatch(expected[i], designer.filter(column[i])));

    // Only the row count is given here; the zero column count yields one column.
    designer.reset(2, 0);
    EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Zero(2, 1), designer.getOutput()));
}

TEST(IirDesignerTest, resetWithoutShapeKeepsTwoByTwoZeroHistories)
{
    PrototypeIirDesigner designer(IirPrototype::Chebyshev, Weft::Blocks::IirLowPass, 3, true, 0.2,
                                  0.0, -1.0);
    // With more than one row and one column, a reset that lost either dimension would be noticed.
    const CvxMatrixXd input = matrix(2, 2, {1.0, 2.0, 3.0, 4.0});
    const CvxMatrixXd first = designer.filter(input);
    // A second step moves the history on, so getting the first output again below can only come
    // from the reset.
    designer.filter(input);
    designer.reset(0, 0);
    EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Zero(2, 2), designer.getOutput()));
    // The same design from a zero state: the first output again.
    EXPECT_TRUE(BlockTest::matricesMatch(first, designer.filter(input)));
}

TEST(IirDesignerTest, emptyInputsGiveEmptyOutputs)
{
    EllipticIirDesigner elliptic(Weft::Blocks::IirBandStop, 3, 0.1, 0.5, -40.0, 0.3);
    PrototypeIirDesigner bessel(IirPrototype::Bessel, Weft::Blocks::IirHighPass, 5, false, 0.3,
                                0.0);
    // The pointers do not own the designers; both are locals that outlive the loop. Going through
    // the base class runs the same steps on both kinds.
    for (IirDesigner* designer : std::vector<IirDesigner*>{&elliptic, &bessel})
    {
        // Starts from a shape with elements, so the empty inputs below are a change of shape on a
        // designer already in use.
        designer->filter(matrix(1, 2, {1.0, 2.0}));
        EXPECT_EQ(0, designer->filter(CvxMatrixXd(0, 0)).size());
        EXPECT_EQ(0, designer->filter(CvxMatrixXd(0, 3)).size());
        // An empty input must leave the designer usable: the next one with two elements gives two
        // again.
        EXPECT_EQ(2, designer->filter(matrix(1, 2, {1.0, 2.0})).size());
    }
}

TEST(IirDesignerTest, refusesBandTypesAndOrdersItCannotDesign)
{
    // The order 2 is valid here and the band type 1 is valid in the next call, so each message can
    // come from one argument only.
    WeftTest::expectFailure([]
                            { PrototypeIirDesigner(IirPrototype::Bessel, 3, 2, false, 0.1, 0.2); },
                            "Invalid argument", "IIR band type 3 is not 1, 2, 4 or 8");
    WeftTest::expectFailure([]
                            { PrototypeIirDesigner(IirPrototype::Bessel, 1, 11, false, 0.1, 0.2); },
                            "Invalid argument", "IIR order 11 is not within 1 to 10");
    // A valid design comes first, so the refusal below is that of setParameters and not of the
    // constructor.
    EllipticIirDesigner elliptic(1, 1, 0.05, 0.5, -10.0, 0.0);
    WeftTest::expectFailure([&] { elliptic.setParameters(1, 0, 0.05, 0.5, -10.0, 0.0); },
                            "Invalid argument", "IIR order 0 is not within 1 to 10");
}

} // namespace
