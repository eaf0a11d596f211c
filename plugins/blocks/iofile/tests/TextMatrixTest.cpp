// Text matrix files: the reader against numpy's reading of the data rows,
// headers, short rows and empty files, and the writer's layout.
#include "Weft/Blocks/IoFile/TextMatrix.h"

#include "IoFileTestSupport.h"

#include "BlockTest/OracleTable.h"
#include "TestSupport.h"
#include "WeftTest/LogCapture.h"

#include <gtest/gtest.h>

#include <sstream>

using IoFileTest::matrix;
using Weft::Blocks::loadTextMatrix;
using Weft::Blocks::readTextMatrix;
using Weft::Blocks::saveTextMatrix;
using Weft::Blocks::writeTextMatrix;

namespace
{

using Names = std::vector<std::string>;

// Builds text from a matrix of character codes, one char per element in linear index order, so a
// table of numbers can carry tabs and line ends too. An empty matrix gives the empty text.
std::string textOfCodes(const CvxMatrixXd& codes)
{
    std::string text;
    for (Eigen::Index i = 0; i < codes.size(); ++i)
        text += static_cast<char>(codes(i));
    return text;
}

} // namespace

// In each table case, input 0 is the file's text as character codes, the first element of input 1
// is the number of lines to skip, and output 0 is the matrix numpy read.
TEST(TextMatrixTest, DataRowsReadAsNumpyReadsThem)
{
    for (const BlockTest::OracleCase& c :
         BlockTest::readOracleTable(ORACLE_DIR "/TextMatrix.table"))
    {
        SCOPED_TRACE(c.where + " " + c.name);
        std::istringstream file(textOfCodes(*c.inputs.at(0)));
        CvxMatrixXd read;
        Names names;
        EXPECT_TRUE(readTextMatrix(file, read, names, static_cast<int>((*c.inputs.at(1))(0))));
        EXPECT_TRUE(BlockTest::matricesMatch(*c.outputs.at(0), read));
        // There is one name per column even when the text has no header, since the reader then
        // makes up col0, col1 and so on.
        EXPECT_EQ(names.size(), static_cast<std::size_t>(read.cols()));
    }
}

TEST(TextMatrixTest, HeadersShortRowsAndEmptyFiles)
{
    struct Case
    {
        std::string text;
        // Lines dropped before the first line is looked at. Skipping 5 lines of a one-line text
        // leaves nothing to read: false and a 0 by 0 matrix.
        int skipLines;
        // The expected return value. A header without rows still counts as complete, with 0 rows
        // and a column per name; a text whose first line is empty does not.
        bool complete;
        Names names;
        CvxMatrixXd values;
    };
    // The first line settles names and column count: ".5 1" is taken as a header, "-1 +2" as data.
    // The row count comes from the lines present, even when reading stops early: "1 2", "3", "5 6"
    // gives 3 rows, where the 3 is kept, the rest of its row is 0 and the 5 and 6 are never
    // stored.
    const Case cases[] = {
        {"t x y\n0.0 1 2\n0.5 3 4\n", 0, true, {"t", "x", "y"}, matrix(2, 3, {0, 1, 2, 0.5, 3, 4})},
        {"1 2\n3 4", 0, true, {"col0", "col1"}, matrix(2, 2, {1, 2, 3, 4})},
        {"a b c\n", 0, true, {"a", "b", "c"}, CvxMatrixXd(0, 3)},
        {"a b c", 0, true, {"a", "b", "c"}, CvxMatrixXd(0, 3)},
        {".5 1\n1 2\n", 0, true, {".5", "1"}, matrix(1, 2, {1, 2})},
        {"#x y\n1 2\n", 0, true, {"#x", "y"}, matrix(1, 2, {1, 2})},
        {"-1 +2\n", 0, true, {"col0", "col1"}, matrix(1, 2, {-1, 2})},
        {"", 0, false, {}, CvxMatrixXd(0, 0)},
        {"\r\n1 2\n", 0, false, {}, CvxMatrixXd(0, 0)},
        {"1 2\n", 5, false, {}, CvxMatrixXd(0, 0)},
        {"1 2\nx y\n", 0, false, {"col0", "col1"}, matrix(2, 2, {1, 2, 0, 0})},
        {"1 2\n3\n5 6\n", 0, false, {"col0", "col1"}, matrix(3, 2, {1, 2, 3, 0, 0, 0})},
        {"1 2\n\n5 6\n", 0, false, {"col0", "col1"}, matrix(3, 2, {1, 2, 0, 0, 0, 0})},
        {"1 2 9\n", 0, true, {"col0", "col1", "col2"}, matrix(1, 3, {1, 2, 9})},
        {"x y\n1 2 9\n", 0, true, {"x", "y"}, matrix(1, 2, {1, 2})},
        {"x y\r\n1 2\r\n", 0, true, {"x", "y"}, matrix(1, 2, {1, 2})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("'" + c.text + "' skipping " + std::to_string(c.skipLines));
        std::istringstream file(c.text);
        // Filled before, to show what the reader replaces and what it keeps.
        CvxMatrixXd read = CvxMatrixXd::Constant(3, 3, 7);
        Names names{"kept"};
        EXPECT_EQ(readTextMatrix(file, read, names, c.skipLines), c.complete);
        // Names are appended to what the caller passed, while the matrix is replaced even on
        // failure: for the empty text "kept" stays and the 3 by 3 sevens become 0 by 0.
        Names expectedNames{"kept"};
        expectedNames.insert(expectedNames.end(), c.names.begin(), c.names.end());
        EXPECT_EQ(names, expectedNames);
        EXPECT_TRUE(BlockTest::matricesMatch(c.values, read));
    }
}

TEST(TextMatrixTest, WhatCannotBeReadIsToldWithItsLineAndCharacter)
{
    const struct
    {
        const char* text;
        int skipLines;
        bool complete;
        const char* warning; // after "[text matrix] text, "; empty: none
    } cases[] = {
        // Commas are not separators: the first column alone would be read.
        {"1,2,3\n4,5,6\n", 0, true,
         "line 1, character 2: cannot read ','; the rest of the line is ignored (numbers are "
         "separated by spaces or tabs)"},
        {"# notes\nt x\n0 1\n0.5 2;3\n", 1, true,
         "line 4, character 6: cannot read ';'; the rest of the line is ignored (numbers are "
         "separated by spaces or tabs)"},
        {"1 2\n3 x\n", 0, false,
         "line 2, character 3: cannot read 'x'; expected 2 numbers, the matrix stops here"},
        {"1 2\n3\n", 0, false,
         "line 2, character 2: cannot read the line end; expected 2 numbers, the matrix stops "
         "here"},
        // More numbers than the first line are ignored by design, silently.
        {"1 2\n3 4 5\n", 0, true, ""},
        {"1\t2\r\n3 4\n", 0, true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        WeftTest::LogCapture log;
        std::istringstream file(c.text);
        CvxMatrixXd read;
        Names names;
        EXPECT_EQ(readTextMatrix(file, read, names, c.skipLines), c.complete);
        const std::vector<std::string> lines = log.texts();
        if (*c.warning == 0)
        {
            // The streamed message is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        // ASSERT, because the next line indexes the list.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], std::string("[text matrix] text, ") + c.warning);
    }
}

// Each name is followed by a tab, the last one included, while rows end without one. Names whose
// count differs from the columns are left out and the write still succeeds. Without columns a
// single line end is written, not one per row.
TEST(TextMatrixTest, WritesTabSeparatedRowsInSixSignificantDigits)
{
    struct Case
    {
        const char* what;
        CvxMatrixXd values;
        Names names;
        const char* text;
    };
    const Case cases[] = {
        {"no names", matrix(2, 2, {1, 0.5, 2, 0.25}), {}, "1\t0.5\n2\t0.25\n"},
        {"six digits", matrix(1, 2, {1234567, 1.0 / 3}), {}, "1.23457e+06\t0.333333\n"},
        {"a name per column", matrix(1, 2, {1, 2}), {"a", "b"}, "a\tb\t\n1\t2\n"},
        {"names that do not fit", matrix(1, 2, {1, 2}), {"a"}, "1\t2\n"},
        {"no columns", CvxMatrixXd(2, 0), {}, "\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        EXPECT_TRUE(writeTextMatrix(out, c.values, c.names));
        EXPECT_EQ(out.str(), c.text);
    }
}

TEST(TextMatrixTest, AMatrixSavedReadsBackEqual)
{
    TestSupport::TempDir folder;
    const std::string path = folder.file("m.txt");
    // These values survive six significant digits; 1.0 / 3 would come back as 0.333333.
    const CvxMatrixXd values = matrix(2, 2, {1, 0.5, 2, 0.25});
    ASSERT_TRUE(saveTextMatrix(path, values, {"a", "b"}));
    CvxMatrixXd read;
    Names names;
    EXPECT_TRUE(loadTextMatrix(path, read, names, 0));
    EXPECT_TRUE(BlockTest::matricesMatch(values, read));
    // The tab after the last name in the header must not read back as a third, empty name.
    EXPECT_EQ(names, (Names{"a", "b"}));

    // Neither a missing file nor a missing folder throws: both calls return false, and saving does
    // not create the folder.
    EXPECT_FALSE(loadTextMatrix(folder.file("missing.txt"), read, names, 0));
    EXPECT_FALSE(saveTextMatrix(folder.file("missing/m.txt"), values, {}));
}
