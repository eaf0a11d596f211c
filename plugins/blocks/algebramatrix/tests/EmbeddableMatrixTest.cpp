// The float matrix kernels called directly, and the embeddable matrix blocks
// driven through their plug-in.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/MatrixCompare.h"
#include "BlockTest/OracleTable.h"
#include "BlockTest/PluginLibrary.h"

#include "Weft/Blocks/MatrixKernels.h"

#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PluginMetaData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Weft::Blocks;
using BlockTest::BlockHarness;
using BlockTest::matrix;
using BlockTest::TestedBlock;

// The version in this name is also the one RegistersItsTypesInTableOrder expects from the
// metadata, so the two change together.
const char* const pluginFile = "WeftPluginAlgebraMatrixEmbeddable-1.2.4";

// Elements are narrowed in storage order. For the square oracle inputs the checks hold with either
// order, since a transposed matrix has the same determinant, and its inverse, copied back in the
// same order, is the transposed inverse.
std::vector<float> toFloats(const CvxMatrixXd& m)
{
    std::vector<float> out(m.size());
    for (Eigen::Index k = 0; k < m.size(); ++k)
        out[k] = static_cast<float>(m.data()[k]);
    return out;
}

// What one kernel call gave back. In the cases below status 0 means a result, 1 a matrix that is
// not square, 2 one that is too large and 3 one that is singular; values mean something only with
// status 0.
struct Result
{
    std::uint8_t status;
    std::uint8_t ready;
    std::vector<float> values;
};

Result determinant(const std::vector<float>& a, std::ptrdiff_t rows, std::ptrdiff_t cols)
{
    // ready starts at 9, which no test expects, so a 0 or 1 seen afterwards must have been written
    // by the kernel. One float is enough for the result.
    Result r{0, 9, {0.0f}};
    r.status = matrix_determinant(a.data(), rows, cols, r.values.data(), &r.ready);
    return r;
}

Result inverse(const std::vector<float>& a, std::ptrdiff_t rows, std::ptrdiff_t cols)
{
    // Sized from rows alone, since an inverse is square; the lower limit of 1 keeps data()
    // pointing at real storage when rows is 0. The buffer is declared here because it has to live
    // until matrix_inverse has run.
    std::vector<float> scratch(std::max<std::ptrdiff_t>(rows * rows, 1));
    MatrixInverseContext context;
    matrix_inverse_init(&context, scratch.data());
    Result r{0, 9, std::vector<float>(std::max<std::ptrdiff_t>(rows * rows, 1))};
    r.status = matrix_inverse(&context, a.data(), rows, cols, r.values.data(), &r.ready);
    return r;
}

// A matrix of ones plus the identity has known answers at any size n: its eigenvalues are n + 1
// once and 1 for the rest, so the determinant is n + 1 and the inverse is the identity minus 1/(n
// + 1) in every place.
std::vector<float> onesPlusIdentity(std::ptrdiff_t n)
{
    std::vector<float> a(n * n, 1.0f);
    for (std::ptrdiff_t i = 0; i < n; ++i)
        a[i * n + i] = 2.0f;
    return a;
}

TEST(MatrixKernelsTest, StatusesAndReadyFlags)
{
    struct Case
    {
        // Shown through SCOPED_TRACE, as a failure inside the loop would not tell which row of the
        // table it came from.
        const char* name;
        // The wrappers above share this signature, so one table can drive both kernels.
        Result (*kernel)(const std::vector<float>&, std::ptrdiff_t, std::ptrdiff_t);
        std::vector<float> a;
        std::ptrdiff_t rows;
        std::ptrdiff_t cols;
        std::uint8_t status;
        std::vector<float> expected; // checked only on status 0
    };
    // Worked by hand: det2 is 1*4 - 2*3 = -2, and inv2 has determinant 4*6 - 7*2 = 10, giving
    // 6/10, -7/10, -2/10 and 4/10. In the 4x4 singular matrix the second row is twice the first:
    // its determinant is a valid 0 with status 0, while its inverse is refused with status 3.
    // Sizes 13 and 14 lie one past what each kernel accepts.
    const Case cases[] = {
        {"det2", determinant, {1, 2, 3, 4}, 2, 2, 0, {-2.0f}},
        {"det1", determinant, {5}, 1, 1, 0, {5.0f}},
        {"det3Identity", determinant, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 3, 3, 0, {1.0f}},
        {"det4Singular",
         determinant,
         {1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 5, 0},
         4,
         4,
         0,
         {0.0f}},
        {"detNotSquare", determinant, {1, 2, 3, 4, 5, 6}, 2, 3, 1, {}},
        {"det13", determinant, onesPlusIdentity(13), 13, 13, 2, {}},
        {"inv2", inverse, {4, 7, 2, 6}, 2, 2, 0, {0.6f, -0.7f, -0.2f, 0.4f}},
        {"inv1", inverse, {4}, 1, 1, 0, {0.25f}},
        {"inv2Singular", inverse, {1, 2, 2, 4}, 2, 2, 3, {}},
        {"inv4Singular", inverse, {1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 5, 0}, 4, 4, 3, {}},
        {"invNotSquare", inverse, {1, 2, 3, 4, 5, 6}, 3, 2, 1, {}},
        {"inv14", inverse, onesPlusIdentity(14), 14, 14, 2, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Result r = c.kernel(c.a, c.rows, c.cols);
        EXPECT_EQ(c.status, r.status);
        // The ready flag has to agree with the status: 1 with a result, and an explicit 0 with a
        // refusal.
        EXPECT_EQ(c.status == 0 ? 1 : 0, r.ready);
        if (c.status != 0)
            continue;
        // EXPECT_FLOAT_EQ allows 4 units in the last place, which around zero is next to nothing,
        // so the singular determinant has to come out as 0 in practice.
        for (std::size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_FLOAT_EQ(c.expected[k], r.values[k]) << "element " << k;
    }
}

TEST(MatrixKernelsTest, IdentityInvertsToItself)
{
    // 12 and 13 are the largest sizes the determinant and the inverse accept.
    for (std::ptrdiff_t n : {3, 5, 12, 13})
    {
        SCOPED_TRACE(n);
        std::vector<float> identity(n * n, 0.0f);
        for (std::ptrdiff_t i = 0; i < n; ++i)
            identity[i * n + i] = 1.0f;
        const Result r = inverse(identity, n, n);
        ASSERT_EQ(0, r.status);
        // Compared without a tolerance; a -0.0 in the result would still equal 0.0.
        EXPECT_EQ(identity, r.values);
        // The inverse takes one size more than the determinant, so at 13 only the inverse is
        // checked.
        if (n <= MaxDeterminantSize)
        {
            EXPECT_EQ(1.0f, determinant(identity, n, n).values[0]);
        }
    }
}

TEST(MatrixKernelsTest, OtherKernels)
{
    // Set back to 0 before the first call of each kernel, so that a 1 left by the one before
    // cannot pass for its own.
    std::uint8_t ready = 0;
    // Both arrays are read row by row: as 2x3 times 3x2 the first product element is 1*7 + 2*9 +
    // 3*11 = 58. The dot product below takes just the first three of each, 7 + 16 + 27 = 50.
    const float a[] = {1, 2, 3, 4, 5, 6};
    const float b[] = {7, 8, 9, 10, 11, 12};
    float product[4];
    EXPECT_EQ(0, matrix_mult(a, 2, 3, b, 2, product, &ready));
    EXPECT_EQ(1, ready);
    EXPECT_EQ((std::vector<float>{58, 64, 139, 154}), std::vector<float>(product, product + 4));

    float dot = 0;
    ready = 0;
    EXPECT_EQ(0, matrix_dot_product(a, 3, b, &dot, &ready));
    EXPECT_EQ(1, ready);
    EXPECT_EQ(50.0f, dot);

    float transposed[6];
    ready = 0;
    EXPECT_EQ(0, matrix_transpose(a, 2, 3, transposed, &ready));
    EXPECT_EQ(1, ready);
    EXPECT_EQ((std::vector<float>{1, 4, 2, 5, 3, 6}),
              std::vector<float>(transposed, transposed + 6));

    float trace = 0;
    ready = 0;
    // As a 1x1 matrix only the leading 1 of the array counts.
    EXPECT_EQ(0, matrix_trace(a, 1, 1, &trace, &ready));
    EXPECT_EQ(1.0f, trace);
    // ready is not reset before this call, so the 0 expected next covers a refusal that follows a
    // successful trace.
    EXPECT_EQ(1, matrix_trace(a, 2, 3, &trace, &ready));
    EXPECT_EQ(0, ready);
}

// Sizes 4 to 13 against double-precision results of the same float inputs.
TEST(MatrixKernelsTest, MatchesTheOracleWithinSinglePrecision)
{
    BlockTest::Match match;
    // Wider than the double-precision checks elsewhere need, because the kernels calculate in
    // float while the table holds double results.
    match.tolerance = 2e-5;
    for (const BlockTest::OracleCase& c :
         BlockTest::readOracleTable(ORACLE_DIR "/EmbeddableKernels.table"))
    {
        SCOPED_TRACE(c.where);
        const CvxMatrixXd& a = *c.inputs.at(0);
        const CvxMatrixXd& expected = *c.outputs.at(0);
        // A type other than matrix_determinant is taken as an inverse, so a row for another kernel
        // would need its own branch here.
        const Result r = c.type == "matrix_determinant"
                             ? determinant(toFloats(a), a.rows(), a.cols())
                             : inverse(toFloats(a), a.rows(), a.cols());
        ASSERT_EQ(0, r.status);
        // The expected shape decides how many values are read back, so a determinant row must
        // expect a 1x1 matrix: the wrapper holds a single float for it.
        CvxMatrixXd actual(expected.rows(), expected.cols());
        for (Eigen::Index k = 0; k < actual.size(); ++k)
            actual.data()[k] = r.values[k];
        EXPECT_TRUE(BlockTest::matricesMatch(expected, actual, match));
    }
}

TEST(MatrixKernelsTest, OnesPlusIdentityClosedForms)
{
    // 12 + 1 = 13, at the largest size the determinant accepts. The margin is relative, 1e-5 of
    // 13.
    EXPECT_NEAR(13.0f, determinant(onesPlusIdentity(12), 12, 12).values[0], 13 * 1e-5);
    // With n = 13 the inverse has 1 - 1/14 on the diagonal and -1/14 elsewhere.
    const Result r = inverse(onesPlusIdentity(13), 13, 13);
    ASSERT_EQ(0, r.status);
    for (std::ptrdiff_t i = 0; i < 13; ++i)
        for (std::ptrdiff_t j = 0; j < 13; ++j)
            EXPECT_NEAR(i == j ? 1.0 - 1.0 / 14 : -1.0 / 14, r.values[i * 13 + j], 1e-6);
}

// The whole line has to match, prefix included; a line that merely contains the text does not
// count.
bool hasLine(const std::vector<std::string>& log, const std::string& line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

// The output was flushed with the pass's time, not the input's (1).
void expectOutputNow(const BlockTest::PassOutput& output, const CvxMatrixXd& expected,
                     const BlockTest::Match& match = {})
{
    // A fatal assertion leaves only this helper, so the calling test goes on; it is here to keep
    // the lines below from reading an empty output.
    ASSERT_TRUE(output);
    EXPECT_TRUE(BlockTest::matricesMatch(expected, output->value, match));
    EXPECT_GT(output->time, 1e6);
}

TEST(EmbeddableMatrixBlocksTest, OneInputBlocks)
{
    struct Case
    {
        const char* type;
        const char* output;
        CvxMatrixXd input;
        CvxMatrixXd expected; // empty: no output, and log is the line's text
        // Null when the log is not looked at, as for the empty transpose, where just the missing
        // output is checked.
        const char* log;
    };
    // Inputs pass through float kernels, so 0.1 comes back as the nearest float widened to double.
    // Expecting this value instead of 0.1 keeps that rounding out of the comparison.
    const float f01 = 0.1f;
    const Case cases[] = {
        {"BlockMatrixDeterminant", "determinant", matrix(2, 2, {1, 2, 3, 4}), matrix(1, 1, {-2}),
         nullptr},
        {"BlockMatrixDeterminant",
         "determinant",
         matrix(2, 3, {1, 2, 3, 4, 5, 6}),
         {},
         "Only square matrix."},
        {"BlockMatrixDeterminant",
         "determinant",
         CvxMatrixXd::Identity(13, 13),
         {},
         "Max matrix size is 12."},
        {"BlockMatrixDeterminant", "determinant", CvxMatrixXd::Identity(9, 9), matrix(1, 1, {1}),
         nullptr},
        {"BlockMatrixInverse", "inverse", matrix(2, 2, {4, 7, 2, 6}),
         matrix(2, 2, {0.6f, -0.7f, -0.2f, 0.4f}), nullptr},
        {"BlockMatrixInverse", "inverse", matrix(1, 1, {4}), matrix(1, 1, {0.25}), nullptr},
        {"BlockMatrixInverse",
         "inverse",
         matrix(2, 2, {1, 2, 2, 4}),
         {},
         "Inverse of entered matrix is not possible."},
        {"BlockMatrixInverse",
         "inverse",
         CvxMatrixXd::Identity(14, 14),
         {},
         "Max matrix size is 13."},
        {"BlockMatrixInverse",
         "inverse",
         matrix(2, 3, {1, 2, 3, 4, 5, 6}),
         {},
         "Only square matrix."},
        {"BlockMatrixInverse", "inverse", CvxMatrixXd::Identity(5, 5), CvxMatrixXd::Identity(5, 5),
         nullptr},
        {"BlockMatrixTrace", "trace", matrix(2, 2, {1, 2, 3, 4}), matrix(1, 1, {5}), nullptr},
        {"BlockMatrixTrace", "trace", matrix(2, 3, {1, 2, 3, 4, 5, 6}), {}, "Only square matrix."},
        {"BlockMatrixTrace", "trace", matrix(1, 1, {0.1}), matrix(1, 1, {f01}), nullptr},
        {"BlockMatrixTranspose", "transpose", matrix(2, 3, {1, 2, 3, 4, 5, 0.1}),
         matrix(3, 2, {1, 4, 2, 5, 3, f01}), nullptr},
        {"BlockMatrixTranspose", "transpose", CvxMatrixXd(0, 3), {}, nullptr},
    };
    BlockHarness harness(pluginFile);
    for (const Case& c : cases)
    {
        // Several cases share a type, so the shape is added to tell them apart.
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.input.rows()) + "x" +
                     std::to_string(c.input.cols()));
        // The same name serves for every case, which is why the block is destroyed at the end of
        // each round.
        TestedBlock& block = harness.create(c.type, "b1");
        block.feed("matrix", c.input, 1.0);
        harness.pass();
        if (c.expected.size() > 0)
            expectOutputNow(block.output(c.output), c.expected);
        else
            EXPECT_TRUE(BlockTest::isNoOutput(block.output(c.output)));
        if (c.log)
        {
            EXPECT_TRUE(hasLine(harness.logTexts(), std::string("[b1] ") + c.log));
        }
        // A second pass without new input must stay silent: a block answers an input once and does
        // not repeat its last result.
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output(c.output)));
        harness.destroy(block);
    }
}

TEST(EmbeddableMatrixBlocksTest, NamesTheBlockInItsMessage)
{
    BlockHarness harness(pluginFile);
    TestedBlock& block = harness.create("BlockMatrixDeterminant", "det1");
    // A 1x2 matrix is the quickest way to a refusal. The name differs from the b1 used above,
    // which shows that the prefix follows the name given to create.
    block.feed("matrix", matrix(1, 2, {1, 2}), 1.0);
    harness.pass();
    EXPECT_TRUE(hasLine(harness.logTexts(), "[det1] Only square matrix."));
}

TEST(EmbeddableMatrixBlocksTest, NearestFloatComesBack)
{
    BlockHarness harness(pluginFile);
    TestedBlock& block = harness.create("BlockMatrixTranspose");
    block.feed("matrix", matrix(1, 1, {0.1}), 1.0);
    harness.pass();
    ASSERT_TRUE(block.output("transpose"));
    // Exact on purpose: this is the float nearest to 0.1 written as a double. A block that
    // calculated in double would return 0.1 and fail.
    EXPECT_EQ(0.10000000149011612, block.output("transpose")->value(0, 0));
}

TEST(EmbeddableMatrixBlocksTest, OutputsCarryThePassTime)
{
    BlockHarness harness(pluginFile);
    TestedBlock& block = harness.create("BlockMatrixTrace");
    block.feed("matrix", matrix(1, 1, {2}), 1.0);
    harness.pass();
    // Puts a gap between the two passes, so that the strict comparison of their times does not
    // depend on how fine the clock is.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    block.feed("matrix", matrix(1, 1, {3}), 1.0);
    harness.pass();
    const std::vector<BlockTest::PassOutput>& outputs = block.outputs("trace");
    // Must hold before the elements are indexed; the assertion after it does the same for reading
    // their times.
    ASSERT_EQ(2u, outputs.size());
    ASSERT_TRUE(outputs[0] && outputs[1]);
    EXPECT_GT(outputs[0]->time, 1.0);
    EXPECT_GT(outputs[1]->time, outputs[0]->time);
}

// Pairs of inputs per pass ("none" when the pin gets nothing), then whether
// the pass gave an output.
TEST(EmbeddableMatrixBlocksTest, TwoInputBlocksPairWithinOnePass)
{
    using Value = std::optional<CvxMatrixXd>;
    // One pass: an empty a or b leaves that pin without input, and an empty expected means the
    // pass must send nothing.
    struct Step
    {
        Value a;
        Value b;
        Value expected;
    };
    struct Case
    {
        const char* type;
        const char* a;
        const char* b;
        const char* output;
        // Run in order on one block, so whatever a pass leaves behind in the block would show in
        // the next.
        std::vector<Step> steps;
    };
    const CvxMatrixXd a23 = matrix(2, 3, {1, 2, 3, 4, 5, 6});
    const CvxMatrixXd b32 = matrix(3, 2, {7, 8, 9, 10, 11, 12});
    const CvxMatrixXd ab = matrix(2, 2, {58, 64, 139, 154});
    // Besides plain products, the cases cover shapes that do not fit and halves of a pair that
    // come in separate passes: A in one and B in the next must not combine. In the fourth case a
    // lone B between two full pairs must not disturb the second. A dot product takes a row with a
    // column as long as the lengths agree: 1*4 + 2*5 + 3*6 = 32.
    const Case cases[] = {
        {"BlockMatrixMult", "matrixA", "matrixB", "matrixAB", {{a23, b32, ab}}},
        {"BlockMatrixMult",
         "matrixA",
         "matrixB",
         "matrixAB",
         {{a23, matrix(2, 2, {1, 2, 3, 4}), std::nullopt}}},
        {"BlockMatrixMult",
         "matrixA",
         "matrixB",
         "matrixAB",
         {{a23, std::nullopt, std::nullopt}, {std::nullopt, b32, std::nullopt}}},
        {"BlockMatrixMult",
         "matrixA",
         "matrixB",
         "matrixAB",
         {{a23, b32, ab}, {std::nullopt, b32, std::nullopt}, {a23, b32, ab}}},
        {"BlockMatrixDotProduct",
         "vectorA",
         "vectorB",
         "dot",
         {{matrix(1, 3, {1, 2, 3}), matrix(3, 1, {4, 5, 6}), matrix(1, 1, {32})}}},
        {"BlockMatrixDotProduct",
         "vectorA",
         "vectorB",
         "dot",
         {{matrix(1, 3, {1, 2, 3}), matrix(1, 4, {4, 5, 6, 7}), std::nullopt}}},
        {"BlockMatrixDotProduct",
         "vectorA",
         "vectorB",
         "dot",
         {{matrix(1, 3, {1, 2, 3}), std::nullopt, std::nullopt},
          {std::nullopt, matrix(3, 1, {4, 5, 6}), std::nullopt}}},
    };
    BlockHarness harness(pluginFile);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Created without a name of its own; the log check after the loop looks for lines that
        // begin with [block], for which rfind from position 0 returns 0.
        TestedBlock& block = harness.create(c.type);
        for (std::size_t s = 0; s < c.steps.size(); ++s)
        {
            SCOPED_TRACE(s);
            const Step& step = c.steps[s];
            if (step.a)
                block.feed(c.a, *step.a, 1.0);
            if (step.b)
                block.feed(c.b, *step.b, 1.0);
            harness.pass();
            if (step.expected)
                expectOutputNow(block.output(c.output), *step.expected);
            else
                EXPECT_TRUE(BlockTest::isNoOutput(block.output(c.output)));
        }
        harness.destroy(block);
    }
    // Mismatches are silent.
    for (const std::string& line : harness.logTexts())
        EXPECT_NE(0u, line.rfind("[block]", 0)) << line;
}

// The inverse's working copy follows the input size from pass to pass.
TEST(EmbeddableMatrixBlocksTest, InverseFollowsChangingSizes)
{
    CvxMatrixXd onesPlusI13 = CvxMatrixXd::Constant(13, 13, 1.0) + CvxMatrixXd::Identity(13, 13);
    // The closed form for n = 13: the identity minus 1/14 in every place.
    CvxMatrixXd expected13 =
        CvxMatrixXd::Constant(13, 13, -1.0 / 14) + CvxMatrixXd::Identity(13, 13);
    BlockTest::Match match;
    // Used for the 13x13 step only, where float rounding builds up; the small matrices keep the
    // default match.
    match.tolerance = 1e-6;
    BlockHarness harness(pluginFile);
    // One block is kept for all three passes, since a new one per size would never have to resize
    // anything.
    TestedBlock& block = harness.create("BlockMatrixInverse");
    block.feed("matrix", matrix(2, 2, {4, 7, 2, 6}), 1.0);
    harness.pass();
    expectOutputNow(block.output("inverse"), matrix(2, 2, {0.6f, -0.7f, -0.2f, 0.4f}));
    block.feed("matrix", onesPlusI13, 1.0);
    harness.pass();
    expectOutputNow(block.output("inverse"), expected13, match);
    // Going from 13x13 down to 1x1 checks that the output shrinks too and carries nothing over
    // from the larger matrix.
    block.feed("matrix", matrix(1, 1, {4}), 1.0);
    harness.pass();
    expectOutputNow(block.output("inverse"), matrix(1, 1, {0.25}));
}

TEST(EmbeddableMatrixBlocksTest, RegistersItsTypesInTableOrder)
{
    // The vectors are compared element by element, so the order counts as well as the names.
    const std::vector<std::string> types{"BlockMatrixDeterminant", "BlockMatrixDotProduct",
                                         "BlockMatrixInverse",     "BlockMatrixMult",
                                         "BlockMatrixTrace",       "BlockMatrixTranspose"};
    BlockHarness harness(pluginFile);
    const Weft::Core::PluginMetaData& metaData = harness.getMetaData();
    EXPECT_EQ(BlockTest::filterTypes(metaData), types);
    EXPECT_EQ(metaData.getName(), "AlgebraMatrixEmbeddable");
    EXPECT_EQ(metaData.getVersion(), "1.2.4");
    EXPECT_EQ(metaData.getDescription(),
              "This is the plugin that wraps AlgebraMatrixEmbeddable elements.");
    for (const std::string& type : types)
    {
        SCOPED_TRACE(type);
        // Creating each type shows that a registered name leads to a block that reports the same
        // name.
        Weft::Core::Filter& block = harness.create(type, "b" + type).filter();
        EXPECT_EQ(std::string(block.getType()), type);
    }
}

} // namespace
