// What the decomposition blocks send, and when: which pins a pass flushes,
// size rules, exact cases and inputs the decompositions cannot take.
#include "DecompositionTestSupport.h"

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/Synchronizer.h"

#include <chrono>
#include <future>
#include <limits>

namespace
{

using namespace DecompositionTest;
using BlockTest::matrix;
using BlockTest::TestedBlock;

// The outputs of FilterMatrixLU. The flush test derives its expectation from this list in the same
// order, so the two lists of names can be compared directly.
const std::vector<std::string> luOutputs{
    "LU",  "P",    "Q",         "Inverse",        "Kernel",       "Image",
    "Det", "Rank", "KernelDim", "isInj|Surj|Inv", "X as This.X=B"};

// Returns those of the given pins that sent something in the last pass, in the order given.
// Presence alone counts; values and times are left to the caller.
std::vector<std::string> flushed(const TestedBlock& block, const std::vector<std::string>& pins)
{
    std::vector<std::string> names;
    for (const std::string& pin : pins)
        if (block.output(pin))
            names.push_back(pin);
    return names;
}

// The shape and rank of the input decide which outputs go out. Comparing the whole list catches a
// pin that is sent needlessly as well as one that is missing.
TEST(LUTest, WhichPinsAPassFlushes)
{
    struct FlushCase
    {
        const char* name;
        Matrix a;
        // Outputs that must stay silent; all others in luOutputs must be sent.
        std::vector<std::string> missing;
        // Injective, surjective and invertible, each 1 or 0. They follow from the rank: it equals
        // the columns, the rows, or both.
        Matrix flags;
    };
    // A 3x2 matrix of rank 2 is injective but not surjective, a 2x3 one of rank 2 the reverse, and
    // neither is square, so both lack Det as well as Inverse. The tiny matrix holds 1e-13
    // throughout, under the 1e-12 bound below which Image is withheld, so it behaves like the zero
    // matrix.
    const std::vector<FlushCase> cases{
        {"invertible", matrix(2, 2, {1, 2, 3, 4}), {"Kernel"}, matrix(3, 1, {1, 1, 1})},
        {"singular", matrix(2, 2, {1, 2, 2, 4}), {"Inverse"}, matrix(3, 1, {0, 0, 0})},
        {"tall of full rank",
         matrix(3, 2, {1, 0, 0, 1, 1, 1}),
         {"Inverse", "Det"},
         matrix(3, 1, {1, 0, 0})},
        {"wide of full rank",
         matrix(2, 3, {1, 0, 1, 0, 1, 1}),
         {"Inverse", "Det"},
         matrix(3, 1, {0, 1, 0})},
        {"zero", Matrix::Zero(2, 2), {"Inverse", "Image"}, matrix(3, 1, {0, 0, 0})},
        {"tiny", Matrix::Constant(2, 2, 1e-13), {"Inverse", "Image"}, matrix(3, 1, {0, 0, 0})},
    };
    BlockTest::BlockHarness harness(PluginFile);
    for (const FlushCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create("FilterMatrixLU");
        block.feed("Input", c.a, 2.0);
        harness.pass();
        std::vector<std::string> expected;
        for (const std::string& pin : luOutputs)
            if (std::find(c.missing.begin(), c.missing.end(), pin) == c.missing.end())
                expected.push_back(pin);
        EXPECT_EQ(flushed(block, luOutputs), expected);
        for (const std::string& pin : expected)
            EXPECT_EQ(block.output(pin)->time, 2.0) << pin;
        EXPECT_EQ(sent(block, "isInj|Surj|Inv"), c.flags);
        harness.destroy(block);
    }
}

// With full column rank the kernel contains just the zero vector. Eigen then returns one zero
// column, so the pin carries 2x1 zeros and not an empty 2x0 matrix; a reader needs KernelDim to
// tell the cases apart.
TEST(LUTest, TallKernelIsAZeroColumn)
{
    BlockTest::BlockHarness harness(PluginFile);
    TestedBlock& block = harness.create("FilterMatrixLU");
    block.feed("Input", matrix(3, 2, {1, 0, 0, 1, 1, 1}), 2.0);
    harness.pass();
    EXPECT_EQ(sent(block, "Kernel"), Matrix::Zero(2, 1));
}

TEST(LUTest, RankOneExample)
{
    BlockTest::BlockHarness harness(PluginFile);
    TestedBlock& block = harness.create("FilterMatrixLU");
    // The second row is twice the first: the rank is 1, the kernel has 2-1 = 1 dimension and the
    // determinant is 1*4 - 2*2 = 0.
    const Matrix a = matrix(2, 2, {1, 2, 2, 4});
    block.feed("Input", a, 2.0);
    harness.pass();
    EXPECT_EQ(sent(block, "Rank"), Matrix::Constant(1, 1, 1.0));
    EXPECT_EQ(sent(block, "KernelDim"), Matrix::Constant(1, 1, 1.0));
    EXPECT_EQ(sent(block, "Det"), Matrix::Zero(1, 1));
    const Matrix kernel = sent(block, "Kernel");
    // The product below needs a kernel with two rows, so a wrong shape ends the test here.
    ASSERT_EQ(kernel.rows(), 2);
    ASSERT_EQ(kernel.cols(), 1);
    // A zero vector would pass the product check as well, so it has to be ruled out.
    EXPECT_GT(kernel.norm(), 0.0);
    EXPECT_TRUE(near(Matrix::Zero(2, 1), a * kernel));
}

// "X as This.X=B" goes out on every pass, for both rank-revealing blocks.
TEST(SolveTest, XOnEveryPass)
{
    // The passes build on each other: each step relies on the solution and the pin contents the
    // previous one left behind.
    for (const char* type : {"FilterMatrixLU", "FilterMatrixQR"})
    {
        SCOPED_TRACE(type);
        BlockTest::BlockHarness harness(PluginFile);
        TestedBlock& block = harness.create(type);
        // With this diagonal matrix, solving divides the first row of B by 2 and the second by 4,
        // so (2, 4; 4, 8) gives (1, 2; 1, 2).
        const Matrix a = matrix(2, 2, {2, 0, 0, 4});
        const std::string x = "X as This.X=B";

        block.feed("Input", a, 1.0);
        harness.pass();
        // Before any B has arrived X is still sent, as a 0x0 matrix.
        EXPECT_TRUE(BlockTest::isOutput(block.output(x), Matrix(0, 0), 1.0));

        block.feed("Input", a, 2.0);
        // B is stamped 9 and Input 2; the expected 2 shows that X takes its time from Input.
        block.feed("B as This.X=B", matrix(2, 2, {2, 4, 4, 8}), 9.0);
        harness.pass();
        EXPECT_TRUE(
            BlockTest::isOutput(block.output(x), matrix(2, 2, {1, 2, 1, 2}), 2.0, {1e-12, false}));

        // No B: the last solution again, with the new time.
        block.feed("Input", a, 3.0);
        harness.pass();
        EXPECT_TRUE(
            BlockTest::isOutput(block.output(x), matrix(2, 2, {1, 2, 1, 2}), 3.0, {1e-12, false}));

        // A B of the wrong row count is taken and changes nothing.
        block.feed("Input", a, 4.0);
        block.feed("B as This.X=B", matrix(3, 1, {1, 1, 1}), 9.0);
        harness.pass();
        EXPECT_TRUE(
            BlockTest::isOutput(block.output(x), matrix(2, 2, {1, 2, 1, 2}), 4.0, {1e-12, false}));
        // One more pass without B confirms that the refused one is gone from the pin and did not
        // replace the held solution.
        block.feed("Input", a, 5.0);
        harness.pass();
        EXPECT_TRUE(
            BlockTest::isOutput(block.output(x), matrix(2, 2, {1, 2, 1, 2}), 5.0, {1e-12, false}));

        // Without an input B waits on its pin.
        block.feed("B as This.X=B", matrix(2, 1, {4, 4}), 9.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output(x)));
        // The input now meets the B that waited: 4/2 = 2 and 4/4 = 1. Had the earlier pass dropped
        // B, the old 2x2 solution would appear again.
        block.feed("Input", a, 6.0);
        harness.pass();
        EXPECT_TRUE(
            BlockTest::isOutput(block.output(x), matrix(2, 1, {2, 1}), 6.0, {1e-12, false}));
    }
}

// A block that sends nothing: the source of a link from a flow that never runs.
class IdleSource : public Weft::Core::Filter
{
public:
    // Joins the given flow on construction. The flow is kept by reference, so it must outlive this
    // block.
    IdleSource(Weft::Core::FilterManager& flow, const std::string& name)
        : Filter(name, true), out("out", this), _flow(flow)
    {
        _flow.injectFilter(*this);
    }
    // Leaves the flow before the object is gone, so that the flow is not left with a block that no
    // longer exists.
    ~IdleSource() override { _flow.extractFilter(*this); }

    WEFT_BLOCK_TYPE(IdleSource)
    void processData() override {}

    // Public so that the test can link it to a pin of a block in another flow.
    Weft::Core::OutputPin<CvxMatrixXd> out;

private:
    Weft::Core::FilterManager& _flow;
};

// Here B is linked to a source that never delivers, unlike in the tests above where B is merely
// not fed. The pin is set non-blocking, so Input alone must be enough for the pass to finish.
TEST(SolveTest, AnIdleSecondFlowNeverHoldsUpAPass)
{
    BlockTest::BlockHarness harness(PluginFile);
    Weft::Core::FilterManager& idle = harness.getFlowManager().createFilterManager("idle");
    // Declared after the harness and therefore destroyed before it, so the sources can still take
    // themselves out of the idle flow.
    std::vector<std::unique_ptr<IdleSource>> sources;
    std::vector<TestedBlock*> blocks;
    for (const char* type : {"FilterMatrixLU", "FilterMatrixQR"})
    {
        // Both blocks live in the same flow at once, so each gets its type as a name of its own.
        TestedBlock& block = harness.create(type, type);
        // The existing link has to go first, so that the idle source is what feeds B.
        block.unlink("B as This.X=B");
        sources.push_back(std::make_unique<IdleSource>(idle, std::string("idle") + type));
        sources.back()->out.addTarget(block.filter().getInputPin("B as This.X=B"), true);
        block.feed("Input", matrix(2, 2, {2, 0, 0, 4}), 1.0);
        blocks.push_back(&block);
    }
    // Run on another thread, because a pass that waits for B would otherwise hang the test with no
    // way to report it.
    std::future<void> pass = std::async(std::launch::async, [&] { harness.pass(); });
    // The ten seconds are an upper limit: a pass that finishes ends the wait at once.
    if (pass.wait_for(std::chrono::seconds(10)) == std::future_status::timeout)
    {
        // Not a fatal failure, since the test must go on to release the waiting pass.
        ADD_FAILURE() << "the pass waited for B";
        // Disabling the blocks' flow ends the wait.
        harness.getFlow().getSynchronizer()->disable();
    }
    // Joins the pass and rethrows an exception it raised. Without the disable above this call
    // would block for as long as the pass waits.
    pass.get();
    // Rank 2 from both blocks shows that they really ran, and that the pass did not just end
    // without them.
    for (TestedBlock* block : blocks)
        EXPECT_TRUE(BlockTest::isOutput(block->output("Rank"), Matrix::Constant(1, 1, 2.0), 1.0));
}

// Per type, an input and which of the outputs go out; times are the input's.
struct SizeCase
{
    const char* name;
    const char* type;
    // Named per case because FilterMatrixEigen calls its input matrix, while the other types here
    // use Input.
    const char* input;
    Matrix a;
    // Each output that must be sent, with its rows and columns. An empty list means that the block
    // must send nothing at all.
    std::vector<std::pair<std::string, std::pair<Eigen::Index, Eigen::Index>>> shapes;
    // Set just for FilterMatrixSVD cases, the type shown to have this property.
    bool forceTranspose;
};

// Checks which outputs go out and their sizes, not their values.
TEST(SizeRulesTest, Table)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The 1x1 and the empty SVD cases set ForceTranspose, so the wide-input rule cannot be what
    // refuses them. Transposed or not, U is square in the rows of the input and V in its columns:
    // 2x3 gives 2x2 and 3x3, 3x2 gives 3x3 and 2x2, with two singular values each time. QR without
    // B still sends X, as 0x0. Hessenberg of a 1x1 input needs no reflection, so its coefficients
    // are 0x1.
    const std::vector<SizeCase> cases{
        {"empty", "FilterMatrixLU", "Input", Matrix(0, 2), {}, false},
        {"empty", "FilterMatrixQR", "Input", Matrix(2, 0), {}, false},
        {"empty", "FilterMatrixSVD", "Input", Matrix(0, 0), {}, true},
        {"empty", "FilterMatrixEigen", "matrix", Matrix(0, 0), {}, false},
        {"empty", "FilterMatrixEigenSolver", "Input", Matrix(0, 0), {}, false},
        {"empty", "FilterMatrixHessenberg", "Input", Matrix(0, 0), {}, false},
        {"empty", "FilterMatrixCholesky", "Input", Matrix(0, 0), {}, false},
        {"empty", "FilterMatrixChol", "Input", Matrix(0, 0), {}, false},
        {"1x1", "FilterMatrixSVD", "Input", matrix(1, 1, {2}), {}, true},
        {"wide", "FilterMatrixSVD", "Input", Matrix::Ones(2, 3), {}, false},
        {"wide transposed",
         "FilterMatrixSVD",
         "Input",
         Matrix::Ones(2, 3),
         {{"U", {2, 2}}, {"V", {3, 3}}, {"SingularValues", {2, 1}}},
         true},
        {"tall",
         "FilterMatrixSVD",
         "Input",
         Matrix::Ones(3, 2),
         {{"U", {3, 3}}, {"V", {2, 2}}, {"SingularValues", {2, 1}}},
         false},
        {"NaN", "FilterMatrixSVD", "Input", matrix(2, 2, {1, nan, 0, 1}), {}, false},
        {"infinity", "FilterMatrixSVD", "Input", matrix(2, 2, {1, inf, 0, 1}), {}, false},
        {"wide", "FilterMatrixQR", "Input", Matrix::Ones(2, 3), {}, false},
        {"tall",
         "FilterMatrixQR",
         "Input",
         Matrix::Ones(3, 2),
         {{"Q", {3, 3}},
          {"R", {3, 2}},
          {"Rank", {1, 1}},
          {"KernelDim", {1, 1}},
          {"isInj|Surj|Inv", {3, 1}},
          {"X as This.X=B", {0, 0}}},
         false},
        {"wide", "FilterMatrixHessenberg", "Input", Matrix::Ones(2, 3), {}, false},
        {"1x1",
         "FilterMatrixHessenberg",
         "Input",
         matrix(1, 1, {5}),
         {{"H", {1, 1}}, {"Q", {1, 1}}, {"PackedMatrix", {1, 1}}, {"HouseHolderCoeff", {0, 1}}},
         false},
        {"tall", "FilterMatrixEigen", "matrix", Matrix::Ones(3, 2), {}, false},
        {"wide", "FilterMatrixEigenSolver", "Input", Matrix::Ones(2, 3), {}, false},
        {"infinity", "FilterMatrixEigen", "matrix", matrix(2, 2, {1, inf, 0, 1}), {}, false},
        {"tall", "FilterMatrixCholesky", "Input", Matrix::Ones(3, 2), {}, false},
        {"tall", "FilterMatrixChol", "Input", Matrix::Ones(3, 2), {}, false},
    };
    BlockTest::BlockHarness harness(PluginFile);
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + ": " + c.name);
        TestedBlock& block = harness.create(c.type);
        if (c.forceTranspose)
            block.set("ForceTranspose", "1");
        block.feed(c.input, c.a, 3.0);
        harness.pass();
        std::vector<std::string> expected;
        for (const auto& shape : c.shapes)
        {
            expected.push_back(shape.first);
            // The lines below read the value, so a missing output must end the test here.
            ASSERT_TRUE(block.output(shape.first).has_value()) << shape.first;
            EXPECT_EQ(block.output(shape.first)->time, 3.0);
            EXPECT_EQ(block.output(shape.first)->value.rows(), shape.second.first) << shape.first;
            EXPECT_EQ(block.output(shape.first)->value.cols(), shape.second.second) << shape.first;
        }
        // The names come from the block itself, so an output that is sent but not listed in the
        // case also fails.
        std::vector<std::string> outputs;
        for (const auto& entry : block.filter().getOutputPins())
            outputs.push_back(entry.first);
        std::vector<std::string> sentNames = flushed(block, outputs);
        // The pins and the case may list the names in different orders; sorting both leaves just
        // the set of names to compare.
        std::sort(sentNames.begin(), sentNames.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sentNames, expected);
        harness.destroy(block);
    }
}

// A single element is already in Hessenberg form, so H is the input itself and Q the 1x1 identity.
TEST(ExactTest, HessenbergOfOneByOne)
{
    BlockTest::BlockHarness harness(PluginFile);
    TestedBlock& block = harness.create("FilterMatrixHessenberg");
    block.feed("Input", matrix(1, 1, {5}), 3.0);
    harness.pass();
    EXPECT_EQ(sent(block, "H"), matrix(1, 1, {5}));
    EXPECT_EQ(sent(block, "PackedMatrix"), matrix(1, 1, {5}));
    EXPECT_EQ(sent(block, "Q"), matrix(1, 1, {1}));
}

// The eigenvalues are the complex pair i and -i, which a real diagonal matrix cannot hold. The
// pseudo-eigenvalue matrix stores such a pair as a real 2x2 block instead, with the real part 0 on
// the diagonal and the imaginary parts 1 and -1 beside it.
TEST(ExactTest, RotationByNinetyDegrees)
{
    BlockTest::BlockHarness harness(PluginFile);
    TestedBlock& block = harness.create("FilterMatrixEigen");
    const Matrix rotation = matrix(2, 2, {0, -1, 1, 0});
    block.feed("matrix", rotation, 3.0);
    harness.pass();
    const Matrix d = sent(block, "pseudoEigenValueMatrix");
    const Matrix v = sent(block, "pseudoEigenVectors");
    EXPECT_TRUE(near(matrix(2, 2, {0, 1, -1, 0}), d));
    // The defining relation A*V = V*D holds in real numbers too, and does not depend on how the
    // vectors are scaled.
    EXPECT_TRUE(near(rotation * v, v * d));
}

// Shows that the two factorizations in one pass succeed or fail independently.
TEST(ExactTest, CholeskyOfAnIndefiniteMatrix)
{
    for (const char* type : {"FilterMatrixCholesky", "FilterMatrixChol"})
    {
        SCOPED_TRACE(type);
        BlockTest::BlockHarness harness(PluginFile);
        TestedBlock& block = harness.create(type);
        // Eliminating the first column leaves 1 - 2*2 = -3, so D is (1, -3). LDLT accepts a
        // negative pivot, but LLT would need its square root and fails, so U stays silent.
        block.feed("Input", matrix(2, 2, {1, 2, 2, 1}), 3.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isOutput(block.output("L"), matrix(2, 2, {1, 0, 2, 1}), 3.0));
        EXPECT_TRUE(BlockTest::isOutput(block.output("D"), matrix(2, 1, {1, -3}), 3.0));
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("U")));

        // Only the lower triangle is read.
        block.feed("Input", matrix(2, 2, {4, 99, 2, 5}), 4.0);
        // From 4, 2 and 5 the factor is sqrt(4) = 2, 2/2 = 1 and sqrt(5 - 1*1) = 2. The 99 above
        // the diagonal would change this if it were read.
        harness.pass();
        EXPECT_TRUE(BlockTest::isOutput(block.output("U"), matrix(2, 2, {2, 0, 1, 2}), 4.0));
    }
}

// The same block gets the same wide matrix twice, so the property alone accounts for the different
// outcome.
TEST(ExactTest, SVDForceTransposeIsReadEveryPass)
{
    BlockTest::BlockHarness harness(PluginFile);
    TestedBlock& block = harness.create("FilterMatrixSVD");
    // The constructor sets the property to false, so wide input is refused by default.
    EXPECT_EQ(block.get("ForceTranspose"), "0");
    block.feed("Input", matrix(2, 3, {3, 0, 0, 0, 2, 0}), 3.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("U")));
    block.set("ForceTranspose", "1");
    block.feed("Input", matrix(2, 3, {3, 0, 0, 0, 2, 0}), 4.0);
    harness.pass();
    // The rows of the input are orthogonal with lengths 3 and 2, which are therefore its singular
    // values.
    EXPECT_TRUE(BlockTest::isOutput(block.output("SingularValues"), matrix(2, 1, {3, 2}), 4.0));
}

} // namespace
