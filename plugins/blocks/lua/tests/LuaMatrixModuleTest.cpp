// The module UtilMatrix as a matrix block's scripts see it.
#include "LuaBlockTestSupport.h"

#include <gtest/gtest.h>

using namespace LuaBlockTest;
using BlockTest::BlockHarness;
using BlockTest::TestedBlock;

namespace
{

// What the step script printed in one pass of a fresh block of type.
std::vector<std::string> printedBy(BlockHarness& harness, const std::string& type,
                                   const std::string& step)
{
    TestedBlock& block = harness.create(type);
    // The harness's log runs on from block to block, so the count taken here, after create and
    // before the script is set, leaves out what earlier cases logged.
    const std::size_t first = harness.logLines().size();
    block.set("stepScript", step);
    harness.pass();
    std::vector<std::string> lines = linesAt(harness, Poco::Message::PRIO_INFORMATION, first);
    // Errors follow the printed lines with a prefix, so a script that fails shows its message in
    // the failed comparison instead of just a missing line.
    for (const std::string& error : linesAt(harness, Poco::Message::PRIO_ERROR, first))
        lines.push_back("error: " + error);
    harness.destroy(block);
    return lines;
}

} // namespace

TEST(LuaMatrixModuleTest, ScriptsOfMatrixBlocksComputeWithMatrices)
{
    struct Case
    {
        std::string name;
        std::string step;
        // One print call gives one log line with a tab between its arguments. The comparison is
        // with a list of one, so a script has to print once and log no error.
        std::string printed;
    };
    // Scripts that expect an error catch it with pcall and print its text, so the message becomes
    // part of the expected line. The test v ~= v holds for NaN alone.
    const std::vector<Case> cases = {
        {"one number is empty", "local m = CvxMatrixXd(4) print(m:rows(), m:cols())", "0\t0"},
        {"both names construct",
         "print(UtilMatrix.Matrix(2, 3):size(), CvxMatrixXd == UtilMatrix.Matrix)", "6\ttrue"},
        {"outside is NaN",
         "local m = CvxMatrixXd(2, 3):setZero() local v = m:get(2, 0) print(m:get(1, 2), v ~= v)",
         "0\ttrue"},
        {"row view writes through",
         "local m = CvxMatrixXd(3, 3):setIdentity() m:row(1):setConstant(5) print(m:get(1, 0), "
         "m:get(1, 2), m:get(0, 0))",
         "5\t5\t1"},
        {"clone is separate",
         "local m = CvxMatrixXd(2, 2):setOnes() m:clone():setZero() print(m:trace())", "2"},
        {"assign shares",
         "local a, b = CvxMatrixXd(1, 1), CvxMatrixXd(2, 2):setZero() a:assign(b) a:set(0, 0, 7) "
         "print(b:get(0, 0))",
         "7"},
        {"scaled element", "local m = CvxMatrixXd(1, 1):setConstant(3) print((m * 2):get(0, 0))",
         "6"},
        {"number times matrix",
         "local ok, e = pcall(function() return 2 * CvxMatrixXd(2, 2) end) print(ok, "
         "string.find(e, 'Wrong arguments for overloaded function', 1, true) ~= nil)",
         "false\ttrue"},
        {"determinant of a window that is not square",
         "local ok, e = pcall(function() return CvxMatrixXd(2, 3):setZero():determinant() end) "
         "print(ok, e)",
         "false\tInvalid argument: Cannot take the determinant of a 2 x 3 matrix"},
        {"argument count",
         "local ok, e = pcall(function() return CvxMatrixXd(2, 2):get(1) end) print(ok, e)",
         "false\tError in Util::Matrix::Matrix::get expected 3..3 args, got 2"},
        {"globals of the runtime", "print(swig_type(CvxMatrixXd()), type(swig_equals))",
         "Util::Matrix::Matrix *\tfunction"},
    };
    BlockHarness harness(pluginFile);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::vector<std::string>{c.printed},
                  printedBy(harness, "FilterLuaArray", c.step));
    }
}

TEST(LuaMatrixModuleTest, OnlyMatrixBlocksOpenTheModule)
{
    BlockHarness harness(pluginFile);
    // A name that was never set reads as nil in Lua, so the script can ask for each module without
    // failing. For the matrix block "false false true" means that UtilMatrix and CvxMatrixXd are
    // there and WeftCore is not.
    const std::string step = "print(UtilMatrix == nil, CvxMatrixXd == nil, WeftCore == nil)";
    EXPECT_EQ(std::vector<std::string>{"false\tfalse\ttrue"},
              printedBy(harness, "FilterLuaArray", step));
    for (const char* type : {"FilterLuaNumber", "FilterLuaString"})
        EXPECT_EQ(std::vector<std::string>{"true\ttrue\ttrue"}, printedBy(harness, type, step));
}

TEST(LuaMatrixModuleTest, AnInputMatrixHeldAcrossPassesKeepsItsValues)
{
    BlockHarness harness(pluginFile);
    TestedBlock& block = harness.create("FilterLuaArray");
    // The variable kept is a global, so it outlives the run of the script that set it, and "kept
    // or" holds on to the first matrix only. The second pass therefore sends 1, 2 although its
    // input is 3, 4, which fails if new input overwrites the matrix a script still holds. The
    // expected time, 2.0, is that of the second input.
    block.set("stepScript", "if inData[0] then kept = kept or inData[0] end outData[0] = kept");
    block.feed("inData[0]", BlockTest::matrix(1, 2, {1, 2}), 1.0);
    harness.pass();
    block.feed("inData[0]", BlockTest::matrix(1, 2, {3, 4}), 2.0);
    harness.pass();
    EXPECT_TRUE(
        BlockTest::isOutput(block.output("outData[0]"), BlockTest::matrix(1, 2, {1, 2}), 2.0));
}
