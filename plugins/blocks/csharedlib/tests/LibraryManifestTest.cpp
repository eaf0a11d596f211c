// What a manifest gives: the functions, the pins in order, and the exact
// error of a line that cannot be used.
#include "Weft/Blocks/CSharedLib/LibraryManifest.h"

#include "WeftTest/ExpectFailure.h"

#include <Poco/AutoPtr.h>
#include <Poco/Util/PropertyFileConfiguration.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace Weft::Blocks::CSharedLib;

namespace
{

// Goes through the real property file reader, so its rules for separators, blanks and repeated
// keys are part of what is tested, without a file on disk.
LibraryManifest parse(const std::string& text)
{
    std::istringstream in(text);
    Poco::AutoPtr<Poco::Util::PropertyFileConfiguration> manifest(
        new Poco::Util::PropertyFileConfiguration(in));
    return parseLibraryManifest(*manifest);
}

// Gives one text such as "a 2x2, b 1x1", so a single comparison covers names, sizes and order. No
// pins give an empty text.
std::string pins(const std::vector<PinLine>& lines)
{
    std::string text;
    for (const PinLine& line : lines)
        text += (text.empty() ? "" : ", ") + line.name + " " + std::to_string(line.rows) + "x" +
                std::to_string(line.cols);
    return text;
}

// The message names the key but not the fault, so every malformed or oversized line gives the same
// text.
const std::string formatError(const std::string& key)
{
    return key + " description format is not: \"name row col\"";
}

} // namespace

TEST(LibraryManifestTest, PinsAndFunctions)
{
    struct Row
    {
        const char* name;
        std::string text;
        std::string inputs;
        std::string outputs;
    };
    // The numbers in the keys decide the order, not the lines: input-0 comes before input-1 even
    // when written after it. In the last row the two pins have 134217728 elements each, 268435456
    // together, which is exactly the limit and still allowed.
    const std::vector<Row> rows = {
        {"from zero", "symbol-step=s\ninput-0=a 3 1\noutput-0=b 3 1\n", "a 3x1", "b 3x1"},
        {"from one", "symbol-step=s\ninput-1=a 3 1\noutput-1=b 3 1\n", "a 3x1", "b 3x1"},
        {"stops at a gap", "symbol-step=s\ninput-0=a 3 1\ninput-2=c 1 1\n", "a 3x1", ""},
        {"one and zero: from zero", "symbol-step=s\ninput-1=b 1 1\ninput-0=a 2 2\n", "a 2x2, b 1x1",
         ""},
        {"colon and blanks", "symbol-step: s\noutput-0 :  b   2  5 trailing words\n", "", "b 2x5"},
        {"other keys ignored", "symbol-step=s\ncomment=x\ninput-x=q 1 1\n", "", ""},
        {"same name on both sides", "symbol-step=s\ninput-0=a 1 1\noutput-0=a 1 1\n", "a 1x1",
         "a 1x1"},
        {"all the elements allowed", "symbol-step=s\ninput-0=a 16384 8192\noutput-0=b 8192 16384\n",
         "a 16384x8192", "b 8192x16384"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const LibraryManifest manifest = parse(row.text);
        EXPECT_EQ(row.inputs, pins(manifest.inputs));
        EXPECT_EQ(row.outputs, pins(manifest.outputs));
    }
    const LibraryManifest functions =
        parse("symbol-step=go\nsymbol-initialize=start\nsymbol-terminate=stop\n");
    EXPECT_EQ("go", functions.step);
    EXPECT_EQ("start", functions.initialize);
    EXPECT_EQ("stop", functions.terminate);
    // Only the step is required; the other two functions come back as empty names.
    const LibraryManifest stepOnly = parse("symbol-step=go\n");
    EXPECT_EQ("", stepOnly.initialize);
    EXPECT_EQ("", stepOnly.terminate);
}

TEST(LibraryManifestTest, LinesThatCannotBeUsed)
{
    struct Row
    {
        const char* name;
        std::string text;
        const char* kind;
        std::string message;
    };
    const char* format = "Bad data format";
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, so the range has to be checked
    // before the conversion to int. In "too many in all" the input alone uses up the limit of
    // 268435456, so the error names the output although that pin is tiny. "a name twice" has
    // different sizes, as only the name counts.
    const std::vector<Row> rows = {
        {"no step", "input-0=a 1 1\n", "Not found", "symbol-step"},
        {"one number", "symbol-step=s\ninput-0=a 3\n", format, formatError("input-0")},
        {"no number", "symbol-step=s\noutput-1=b\n", format, formatError("output-1")},
        {"a word for a number", "symbol-step=s\ninput-0=a x 1\n", format, formatError("input-0")},
        {"empty", "symbol-step=s\ninput-0=\n", format, formatError("input-0")},
        {"zero rows", "symbol-step=s\ninput-0=a 0 1\n", format, formatError("input-0")},
        {"negative rows", "symbol-step=s\noutput-0=b -3 1\n", format, formatError("output-0")},
        {"zero columns", "symbol-step=s\ninput-0=a 1 0\n", format, formatError("input-0")},
        {"too many elements", "symbol-step=s\ninput-0=a 16384 16385\n", format,
         formatError("input-0")},
        {"beyond an int", "symbol-step=s\ninput-0=a 4294967297 1\n", format,
         formatError("input-0")},
        {"too many in all", "symbol-step=s\ninput-0=a 16384 16384\noutput-0=b 1 1\n", format,
         formatError("output-0")},
        {"a name twice", "symbol-step=s\ninput-0=a 1 1\ninput-1=a 2 1\n", format,
         "input-1 names the pin 'a' again"},
        {"an output named perf", "symbol-step=s\noutput-0=perf 1 1\n", format,
         "output-0 names the pin 'perf' again"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The kind is the name of the Poco exception class, which separates a missing key from a
        // line that is present but unusable.
        WeftTest::expectFailure([&] { parse(row.text); }, row.kind, row.message);
    }
}

// Only the file name is replaced, so the directory stays absolute or relative as it was given.
TEST(LibraryManifestTest, TheManifestLiesBesideTheLibrary)
{
    EXPECT_EQ("/opt/user/manifest.txt", manifestPathOf("/opt/user/step.so"));
    // Poco drops a leading "./" when it parses a path; the result still means the current
    // directory.
    EXPECT_EQ("manifest.txt", manifestPathOf("./step.so"));
    EXPECT_EQ("../lib/manifest.txt", manifestPathOf("../lib/step.so"));
}

TEST(LibraryManifestTest, AMissingFileFails)
{
    // FileException is the base of Poco's file errors, so the more exact "not found" type passes
    // as well.
    EXPECT_THROW(readLibraryManifest("/nonexistent/manifest.txt"), Poco::FileException);
}
