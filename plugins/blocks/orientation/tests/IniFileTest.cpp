// The parameter-file reader: line classes, multi-line entries, lookups and
// their notes on the standard output, from texts and from files.
#include "Orientation/IniFile.h"

#include "BlockTest/MatrixCompare.h"

#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <string>
#include <vector>

using BlockTest::matrix;

namespace
{

struct Lookup
{
    std::string section;
    std::string entry;
    std::string value;
};

struct TextCase
{
    const char* name;
    std::string text;
    std::vector<Lookup> found;
    // Looked up in vain: "" with a note.
    std::vector<Lookup> missing;
};

// Reads the text once from setText and once from a file of the same bytes.
template <class Check> void forBothSources(const std::string& text, Check check)
{
    IniFile fromText;
    fromText.setText(text);
    ASSERT_TRUE(fromText.readFile());
    check(fromText, "text");

    Poco::TemporaryFile path;
    {
        std::ofstream out(path.path(), std::ios::binary);
        out << text;
    }
    IniFile fromFile;
    fromFile.setFileName(path.path());
    ASSERT_TRUE(fromFile.readFile());
    check(fromFile, "file");
}

std::string quietValue(const IniFile& reader, const std::string& section, const std::string& entry)
{
    testing::internal::CaptureStdout();
    const std::string value = reader.getValue(section, entry);
    testing::internal::GetCapturedStdout();
    return value;
}

TEST(IniFileTest, classifiesLinesAndStoresEntries)
{
    const std::vector<TextCase> cases = {
        {"entries and a header", "a = 1\n[MIG]\nb= 2 \n", {{"", "a", "1"}, {"MIG", "b", "2"}}, {}},
        {"comment with leading blanks",
         "[S]\n  \t// x = 1\ny = 2\n",
         {{"S", "y", "2"}},
         {{"S", "  \t// x", ""}, {"S", "x", ""}}},
        {"a header must start the line",
         "[MIG]\n [OTHER]\nk = 1\n",
         {{"MIG", "k", "1"}},
         {{" [OTHER]", "k", ""}, {"OTHER", "k", ""}}},
        {"doubled brackets", "[[MIG]]\nk = 1\n", {{"MIG", "k", "1"}}, {}},
        {"inner blanks kept", "[ MIG ]\nk = 1\n", {{" MIG ", "k", "1"}}, {{"MIG", "k", ""}}},
        {"a header takes no lines of its own",
         "[A]\n[B]\nk = 1\n",
         {{"B", "k", "1"}},
         {{"A", "k", ""}}},
        {"matrix entry takes its rows raw",
         "[MIG]\n**Pf = 2 2\n1 2\n  3 4 \nk = 5\n",
         {{"MIG", "**Pf", "2 2\n1 2\n  3 4 "}, {"MIG", "k", "5"}},
         {}},
        {"a comment line is matrix data",
         "[MIG]\n**m = 1 3\n// 1 2 3\nk = 5\n",
         {{"MIG", "**m", "1 3\n// 1 2 3"}, {"MIG", "k", "5"}},
         {}},
        {"a header line is matrix data",
         "[MIG]\n**m = 1 1\n[OTHER]\nk = 5\n",
         {{"MIG", "**m", "1 1\n[OTHER]"}, {"MIG", "k", "5"}},
         {{"OTHER", "k", ""}}},
        {"a count of 0 takes no line",
         "**m = 0 3\nk = 5\n",
         {{"", "**m", "0 3"}, {"", "k", "5"}},
         {}},
        {"a negative count takes no line",
         "**m = -2\nk = 5\n",
         {{"", "**m", "-2"}, {"", "k", "5"}},
         {}},
        {"no count takes no line", "**m = x\nk = 5\n", {{"", "**m", "x"}, {"", "k", "5"}}, {}},
        {"star entry takes one line",
         "*s = head\n  tail \nk = 5\n",
         {{"", "*s", "head\n  tail "}, {"", "k", "5"}},
         {}},
        {"repeated entry keeps its place",
         "[R]\na = 0.5\nb = 1\na = 0.25\n",
         {{"R", "a", "0.25"}, {"R", "b", "1"}},
         {}},
        {"reopened section",
         "[A]\nx = 1\n[B]\ny = 2\n[A]\nz = 3\n",
         {{"A", "x", "1"}, {"A", "z", "3"}, {"B", "y", "2"}},
         {{"B", "z", ""}}},
        {"a line without = is skipped",
         "[A]\njunk line\n   \nx = 1\n",
         {{"A", "x", "1"}},
         {{"A", "junk line", ""}, {"A", "", ""}}},
        {"only the first = splits", "a = b = c\n", {{"", "a", "b = c"}}, {}},
        {"CR line ends",
         "[MIG]\r**Pf = 2 2\r1 2\r3 4\rk = 5\r",
         {{"MIG", "**Pf", "2 2\n1 2\n3 4"}, {"MIG", "k", "5"}},
         {}},
        {"CR LF line ends",
         "[MIG]\r\n**Pf = 2 2\r\n1 2\r\n3 4\r\nk = 5\r\n",
         {{"MIG", "**Pf", "2 2\n1 2\n3 4"}, {"MIG", "k", "5"}},
         {}},
        {"last line without line end", "[A]\nx = 1", {{"A", "x", "1"}}, {}},
    };
    for (const TextCase& c : cases)
    {
        forBothSources(
            c.text,
            [&](const IniFile& reader, const char* source)
            {
                SCOPED_TRACE(std::string(c.name) + " from " + source);
                for (const Lookup& l : c.found)
                    EXPECT_EQ(quietValue(reader, l.section, l.entry), l.value)
                        << l.section << "/" << l.entry;
                for (const Lookup& l : c.missing)
                    EXPECT_EQ(reader.findEntry(reader.findSection(l.section), l.entry), -1)
                        << l.section << "/" << l.entry;
            });
    }
}

TEST(IniFileTest, findsSectionsAndEntriesByIndexInOrderOfAppearance)
{
    IniFile reader;
    reader.setText("a = 0\n[B]\nx = 1\ny = 2\n[B]\nx = 3\n");
    ASSERT_TRUE(reader.readFile());
    EXPECT_EQ(reader.findSection(""), 0);
    EXPECT_EQ(reader.findSection("B"), 1);
    EXPECT_EQ(reader.findSection("b"), -1);
    EXPECT_EQ(reader.findEntry(1, "y"), 1);
    EXPECT_EQ(reader.findEntry(1, "x"), 0);
    EXPECT_EQ(reader.findEntry(-1, "x"), -1);
    EXPECT_EQ(reader.findEntry(7, "x"), -1);
}

TEST(IniFileTest, readsAccumulateUntilCleared)
{
    IniFile reader;
    reader.setText("[A]\nx = 1\n");
    ASSERT_TRUE(reader.readFile());
    reader.setText("[A]\nx = 2\ny = 3\n");
    ASSERT_TRUE(reader.readFile());
    EXPECT_EQ(quietValue(reader, "A", "x"), "2");
    EXPECT_EQ(quietValue(reader, "A", "y"), "3");
    reader.clear();
    EXPECT_EQ(reader.findSection("A"), -1);
}

TEST(IniFileTest, setValueCreatesOnlyWhenAsked)
{
    IniFile reader;
    EXPECT_FALSE(reader.setValue("S", "k", "1", false));
    EXPECT_EQ(reader.findSection("S"), -1);
    EXPECT_TRUE(reader.setValue("S", "k", "1", true));
    EXPECT_FALSE(reader.setValue("S", "other", "2", false));
    EXPECT_TRUE(reader.setValue("S", "k", "3", false));
    EXPECT_EQ(quietValue(reader, "S", "k"), "3");
}

TEST(IniFileTest, parsesNumbersAndMatrices)
{
    IniFile reader;
    reader.setText("[M]\nd = 2.5e-1 trailing\nbad = abc\n"
                   "**m = 2 2\n1 2\n3 4\n**neg = -1 2\n**wide = 0 5\n**tall = 3 0\n\n\n\n"
                   "**short = 2 2\n1 2\n3\n**text = 1 3\n// 1 2 3\n**nocols = 4\n");
    ASSERT_TRUE(reader.readFile());
    // Lookups that miss print notes; keep them out of the test's output.
    testing::internal::CaptureStdout();
    const double d = reader.getDouble("M", "d"), bad = reader.getDouble("M", "bad"),
                 absent = reader.getDouble("M", "absent");
    const CvxMatrixXd m = reader.getMatrix("M", "**m"), empty = reader.getMatrix("M", "**neg"),
                      wide = reader.getMatrix("M", "**wide"),
                      tall = reader.getMatrix("M", "**tall"),
                      shortOne = reader.getMatrix("M", "**short"),
                      noCols = reader.getMatrix("M", "**nocols"),
                      text = reader.getMatrix("M", "**text"),
                      missing = reader.getMatrix("M", "absent");
    testing::internal::GetCapturedStdout();
    EXPECT_DOUBLE_EQ(d, 0.25);
    EXPECT_EQ(bad, 0.0);
    EXPECT_EQ(absent, 0.0);
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(2, 2, {1, 2, 3, 4}), m));
    EXPECT_EQ(empty.rows(), 0);
    EXPECT_EQ(empty.cols(), 0);
    EXPECT_EQ(wide.rows(), 0);
    EXPECT_EQ(wide.cols(), 5);
    EXPECT_EQ(tall.rows(), 3);
    EXPECT_EQ(tall.cols(), 0);
    // Elements the text does not give are zeros.
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(2, 2, {1, 2, 3, 0}), shortOne));
    EXPECT_EQ(noCols.size(), 0);
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 3, {0, 0, 0}), text));
    EXPECT_EQ(missing.size(), 0);
}

TEST(IniFileTest, refusesMatricesBeyondTheElementBoundBeforeAllocating)
{
    struct Case
    {
        const char* counts;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"1024 1024", false},
        {"1024 1025", true},
        {"1 1048577", true},
        {"65536 65536", true},
        {"2147483647 2147483647", true},
        {"1048576 0", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.counts);
        IniFile reader;
        reader.setText(std::string("**m = ") + c.counts + "\n");
        ASSERT_TRUE(reader.readFile());
        if (c.refused)
            EXPECT_THROW(reader.getMatrix("", "**m"), std::bad_alloc);
        else
            EXPECT_NO_THROW(reader.getMatrix("", "**m"));
    }
}

TEST(IniFileTest, readFileOfAMissingPathFailsAndAddsNothing)
{
    IniFile reader;
    reader.setText("[A]\nx = 1\n");
    ASSERT_TRUE(reader.readFile());
    reader.setFileName("/nonexistent/folder/settings.par");
    EXPECT_FALSE(reader.readFile());
    EXPECT_EQ(reader.findSection("A"), 0);
    EXPECT_EQ(reader.findSection(""), -1);
}

TEST(IniFileTest, notesMissingSectionsAndEntriesOnTheStandardOutput)
{
    Poco::TemporaryFile path;
    {
        std::ofstream out(path.path());
        out << "[MIG]\nk = 1\n";
    }
    const std::string text = "[MIG]\nk = 1\n";
    IniFile fromFile, fromText;
    fromFile.setFileName(path.path());
    fromText.setText(text);
    ASSERT_TRUE(fromFile.readFile());
    ASSERT_TRUE(fromText.readFile());
    struct Case
    {
        const IniFile* reader;
        std::string source;
    };
    for (const Case& c : {Case{&fromFile, path.path()}, Case{&fromText, text}})
    {
        SCOPED_TRACE(c.source);
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.reader->getValue("Resolution", "alpha_A"), "");
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Unable to locate specified key: Resolution\n(keyfile is " + c.source + " )\n");
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.reader->getValue("MIG", "**Pf"), "");
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Unable to locate specified value: **Pf\n(but Key:MIG exist.)\n(keyfile is " +
                      c.source + " )\n");
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.reader->getValue("MIG", "k"), "1");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

} // namespace
