/*
 * Checks how documentation comments in Lua text become function descriptors. The parse helper runs
 * a parser over a text and returns the list it filled, and the tests compare names, descriptions
 * and types in it. Faulty texts stand in a table that feeds one parameterised test, which compares
 * the whole message and its line number. The tests that hold a parser themselves look at what
 * happens to the list across several calls or after an exception.
 */
#include "Util/Scripting/ScriptDescriptorParser.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

using Util::Scripting::ArgumentDescriptor;
using Util::Scripting::FunctionDescriptor;
using Util::Scripting::ScriptDescriptorParser;
using Util::Scripting::ScriptValue;

namespace
{

const char* const addExample = "--! @fn add Adds two numbers\n"
                               "--! @param<Integer> a first\n"
                               "--! @param<double> b second\n"
                               "--! @return<Double> the sum\n"
                               "function add(a, b) return a + b end\n";

// The parser fills the vector it was given by reference, so a temporary parser is enough; if parse
// throws, the list is lost with this call.
std::vector<FunctionDescriptor> parse(const std::string& text, const std::string& language = "lua")
{
    std::vector<FunctionDescriptor> functions;
    ScriptDescriptorParser(functions).parse(text, language);
    return functions;
}

void expectArgument(const ArgumentDescriptor& arg, const std::string& name,
                    const std::string& description, ScriptValue::Type type)
{
    EXPECT_EQ(arg.getName(), name);
    EXPECT_EQ(arg.getDescription(), description);
    EXPECT_EQ(arg.getType(), type);
}

TEST(ScriptDescriptorParserTest, readsADocumentedFunction)
{
    const auto functions = parse(addExample);
    ASSERT_EQ(functions.size(), 1u);
    const FunctionDescriptor& add = functions[0];
    EXPECT_EQ(add.getName(), "add");
    // The text of the return tag joins the function's description on a line of its own, after
    // "Result: ".
    EXPECT_EQ(add.getDescription(), "Adds two numbers\nResult: the sum");
    EXPECT_EQ(add.getReturnType(), ScriptValue::Double);
    ASSERT_EQ(add.getArgs().size(), 2u);
    expectArgument(add.getArgs()[0], "a", "first", ScriptValue::Integer);
    expectArgument(add.getArgs()[1], "b", "second", ScriptValue::Double);
}

TEST(ScriptDescriptorParserTest, readsOnlyLuaWithThatExactName)
{
    // Another language gives an empty list and no exception, and upper and lower case in the name
    // count.
    for (const char* language : {"Lua", "LUA", "python", ""})
    {
        SCOPED_TRACE(language);
        EXPECT_TRUE(parse(addExample, language).empty());
    }
}

TEST(ScriptDescriptorParserTest, completesABlockAtTheVeryEndOfTheText)
{
    // A block must also complete where the text ends. The third text has a carriage return, which
    // must not reach the description, and a return tag without text, which adds no Result line.
    for (const char* text : {"--! @fn last the end", "--! @fn last the end\n",
                             "x = 1\n--! @fn last the end\r\n--! @return<String>"})
    {
        SCOPED_TRACE(text);
        const auto functions = parse(text);
        ASSERT_EQ(functions.size(), 1u);
        EXPECT_EQ(functions[0].getName(), "last");
        EXPECT_EQ(functions[0].getDescription(), "the end");
    }
}

// Both "---" and "--!" begin a doc line, and a backslash serves like an at sign. A line without a
// tag continues the text before it, joined by one space. After the return tag without text, "at
// last" goes to the function's description and not to argument v. The second function tag closes
// the first block with no plain line between them.
TEST(ScriptDescriptorParserTest, readsMarkersTagsAndContinuationLines)
{
    const auto functions = parse("x = 1\n"
                                 "--- \\function first  starts here  \n"
                                 "\t--!   and goes on\n"
                                 "--! @param<string> s the\n"
                                 "--!   string  \n"
                                 "--! @param<ARRAYDOUBLE> v\n"
                                 "--! @return<Boolean>\n"
                                 "--! at last\n"
                                 "--! @fn second\n"
                                 "--! @return<MatrixDouble> a matrix\n"
                                 "y = 2\n",
                                 "lua");
    ASSERT_EQ(functions.size(), 2u);
    const FunctionDescriptor& first = functions[0];
    EXPECT_EQ(first.getName(), "first");
    EXPECT_EQ(first.getDescription(), "starts here and goes on at last");
    EXPECT_EQ(first.getReturnType(), ScriptValue::Boolean);
    ASSERT_EQ(first.getArgs().size(), 2u);
    expectArgument(first.getArgs()[0], "s", "the string", ScriptValue::String);
    expectArgument(first.getArgs()[1], "v", "", ScriptValue::ArrayDouble);

    const FunctionDescriptor& second = functions[1];
    EXPECT_EQ(second.getName(), "second");
    EXPECT_EQ(second.getDescription(), "Result: a matrix");
    EXPECT_EQ(second.getReturnType(), ScriptValue::MatrixDouble);
    EXPECT_TRUE(second.getArgs().empty());
}

// The first three of the seven dashes are the marker, and the other four become the description.
TEST(ScriptDescriptorParserTest, aLineOfMoreDashesIsADocLine)
{
    const auto functions = parse("--! @fn a\n"
                                 "  -------\n"
                                 "--! @return<Integer>\n"
                                 "x = 1\n");
    ASSERT_EQ(functions.size(), 1u);
    EXPECT_EQ(functions[0].getDescription(), "----");
    EXPECT_EQ(functions[0].getReturnType(), ScriptValue::Integer);
}

// Stray words open the second block here and vanish at its function tag. In the first block of a
// text the same order is an error, as the entry with "--! Adds" in the table shows.
TEST(ScriptDescriptorParserTest, textStartingALaterBlockIsReplacedByItsFunctionTag)
{
    const auto functions = parse("--! @fn a\n"
                                 "x = 1\n"
                                 "--! stray words\n"
                                 "--! @fn b\n"
                                 "y = 2\n");
    ASSERT_EQ(functions.size(), 2u);
    EXPECT_EQ(functions[1].getName(), "b");
    EXPECT_EQ(functions[1].getDescription(), "");
}

TEST(ScriptDescriptorParserTest, emptiesTheListFirst)
{
    std::vector<FunctionDescriptor> functions;
    ScriptDescriptorParser parser(functions);
    parser.parse(addExample, "lua");
    // The second run must give one function again and not two; the run for "Lua" below empties the
    // list although it reads no function.
    parser.parse(addExample, "lua");
    EXPECT_EQ(functions.size(), 1u);
    parser.parse(addExample, "Lua");
    EXPECT_TRUE(functions.empty());
}

// One faulty text, the middle part of the message it must cause, and the line, counted from 1,
// that the message must name.
struct BadBlock
{
    const char* text;
    const char* error;
    int line;
};

// Void is not in this list, and a return tag with that type must fail with this message.
const char* const typeError = "The type name should be among: 'ArrayDouble', 'ArrayInteger', "
                              "'ArrayString', 'Boolean', 'Double', 'Integer', 'MatrixDouble', "
                              "'String'";
const char* const functionSyntax =
    "Syntax of @function (or @fn) tag should be \"--! @fn function-name [ desc ]\"";
const char* const parameterSyntax =
    "Syntax of @param tag should be \"--! @param<type> arg-name [ desc ]\"";
const char* const returnSyntax = "Syntax of @return tag should be \"--! @return<type> [ desc ]\"";
const char* const missingFunction = "Function name must be specified first with @fn tag";

const BadBlock badBlocks[] = {
    {"--! @fn add(a, b)", functionSyntax, 1},
    {"x = 1\n--! @fnord", functionSyntax, 2},
    {"--! @fn", functionSyntax, 1},
    {"--! @fn 2add", functionSyntax, 1},
    {"--! @fn f\n--! @param Integer a", parameterSyntax, 2},
    {"--! @fn f\n--! @param<Integer a", parameterSyntax, 2},
    {"--! @fn f\n--! @param<Integer>", parameterSyntax, 2},
    {"--! @fn f\n--! @param<Integer> a, b", parameterSyntax, 2},
    {"--! @fn f\n--! @parameter<Integer> a", parameterSyntax, 2},
    {"--! @fn f\n--! @return Double", returnSyntax, 2},
    {"--! @fn f\n--! @return<Double the sum", returnSyntax, 2},
    {"--! @param<Integer> a", missingFunction, 1},
    {"--! @return<Integer>", missingFunction, 1},
    {"--! @fn f\n--! @param<Float> a", typeError, 2},
    {"--! @fn f\n--! @return<Void>", typeError, 2},
    {"--! @fn f\n--! @param<> a", typeError, 2},
    {"--! @fn f\n--! @param<Integer> a\n--! @param<Double> a again",
     "Argument 'a' is already specified", 3},
    {"--! @fn f\n--! @return<Integer>\n--! @return<Integer>", "Return type is already specified",
     3},
    {"-- plain comment\n--! Adds\n--! @fn add", "Missing a doxygen tag", 2},
    {"---------- banner\n--! @fn f", "Missing a doxygen tag", 1},
    // a later block without a function tag fails where it ends
    {"--! @fn a\nx = 1\n--! more words\ny = 2\n", missingFunction, 4},
    {"--! @fn a\nx = 1\n--! more words", missingFunction, 4},
};

class ScriptDescriptorParserErrors : public ::testing::TestWithParam<BadBlock>
{
};

TEST_P(ScriptDescriptorParserErrors, nameTheFaultAndItsLine)
{
    const BadBlock& bad = GetParam();
    try
    {
        parse(bad.text);
        FAIL() << "no exception";
    }
    catch (const Poco::SyntaxException& e)
    {
        EXPECT_EQ(e.message(), std::string("Script doxygen parsing error: ") + bad.error +
                                   " (line " + std::to_string(bad.line) + ")");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptDescriptorParserErrors, ::testing::ValuesIn(badBlocks));

TEST(ScriptDescriptorParserTest, keepsTheFunctionsCompletedBeforeAnError)
{
    std::vector<FunctionDescriptor> functions;
    ScriptDescriptorParser parser(functions);
    // The plain second line completes good, so it is in the list when the open parenthesis on the
    // third line makes the parser throw.
    EXPECT_THROW(parser.parse("--! @fn good\nx = 1\n--! @fn bad(", "lua"), Poco::SyntaxException);
    ASSERT_EQ(functions.size(), 1u);
    EXPECT_EQ(functions[0].getName(), "good");
}

} // namespace
