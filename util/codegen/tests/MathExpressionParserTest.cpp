// Parsing expression texts and evaluating, printing and sharing the trees.
#include "Util/MathExpressionParser.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace
{

using Util::MathExpression;
using Util::MathExpressionParser;

// Feeds expression texts to MathExpressionParser and checks the value, the printed form, or the
// kind and message of the failure. Tables of cases go through check, which parses and evaluates in
// one step against a fixed parameter map, so errors from both stages meet the same handler. Other
// tests use the tree itself: printing it, collecting its parameter names and evaluating it after
// its parser is gone. The last test generates texts at and just past the accepted length and
// nesting.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// None has two uses: a case that expects a value, and kindOf's answer for an exception of another
// kind.
enum class Failure
{
    None,
    Syntax,   // Poco::SyntaxException
    NotFound, // Poco::NotFoundException
    Logic     // Poco::LogicException
};

struct Case
{
    std::string text;
    double value;
    Failure failure;
    // Compared with message(), which leaves out the exception's class name. Empty when a value is
    // expected.
    std::string message;
};

Case value(const std::string& text, double result)
{
    return {text, result, Failure::None, ""};
}

// The message quotes the whole text unchanged, including leading and trailing blanks.
Case syntaxError(const std::string& text)
{
    return {text, 0, Failure::Syntax, "Cannot parse expression '" + text + "'"};
}

Case fails(const std::string& text, Failure failure, const std::string& message)
{
    return {text, 0, failure, message};
}

// Names such as p, q and missing must stay out of this map, because cases rely on their being
// unknown. Two keys hold a blank and a line break to show that names in braces are not limited to
// identifiers.
const std::map<std::string, double>& parameters()
{
    static const std::map<std::string, double> values{
        {"a", 6}, {"b", 3}, {"zero", 0}, {"two words", 2}, {"line\nbreak", 4}};
    return values;
}

// The casts also accept derived classes: Poco's NullPointerException, for one, counts as Logic.
Failure kindOf(const Poco::Exception& e)
{
    if (dynamic_cast<const Poco::SyntaxException*>(&e))
        return Failure::Syntax;
    if (dynamic_cast<const Poco::NotFoundException*>(&e))
        return Failure::NotFound;
    if (dynamic_cast<const Poco::LogicException*>(&e))
        return Failure::Logic;
    return Failure::None;
}

// Parses with a parser of its own and evaluates against parameters().
void check(const Case& c)
{
    // The assertions sit in this helper, so without the trace a failure would not tell which table
    // row caused it.
    SCOPED_TRACE("text: '" + c.text + "'");
    try
    {
        const double result = MathExpressionParser().parse(c.text)->evaluate(parameters());
        // Leaves check alone, so the remaining cases still run. Going on would compare the result
        // with the placeholder 0 of a failing case.
        ASSERT_EQ(c.failure, Failure::None) << "expected '" << c.message << "', got " << result;
        // NaN compares unequal to itself, so EXPECT_EQ could not confirm it.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(result)) << result;
        else
            EXPECT_EQ(result, c.value);
    }
    catch (const Poco::Exception& e)
    {
        EXPECT_EQ(kindOf(e), c.failure) << e.displayText();
        // Also catches an unexpected exception of another kind: kindOf then gives None, which
        // matches a value case, but its text differs from the empty message.
        EXPECT_EQ(e.message(), c.message);
    }
}

TEST(MathExpressionParserTest, PrecedenceAndAssociation)
{
    // Rows are chosen so that a wrong grouping changes the result. "3 > 2 > 1" groups from the
    // left: 3 > 2 gives 1, and 1 > 1 gives 0. "2 == 1 < 2" compares first: 1 < 2 gives 1, and 2 ==
    // 1 gives 0. "1 || 0 && 0" would be 0 if read from left to right. Conditionals group to the
    // right. Operators of two characters may not be split by a blank.
    const Case cases[] = {
        value("2 * 3 + 4", 10),
        value("2 + 3 * 4", 14),
        value("10 - 4 - 3", 3),
        value("8 / 4 / 2", 1),
        value("2 * -3", -6),
        value("1 < 2 < 3", 1),
        value("3 > 2 > 1", 0),
        value("1 + 2 < 4 - 1", 0),
        value("2 == 1 < 2", 0),
        value("1 || 0 && 0", 1),
        value("0 && 1 || 1", 1),
        value("1 <= 2", 1),
        value("2 >= 3", 0),
        value("3 != 3", 0),
        value("!!5", 1),
        value("--2", 2),
        value("- -2", 2),
        value("+ 2", 2),
        value("-(2 + 1) * 2", -6),
        value("1 ? 2 : 0 ? 3 : 4", 2),
        value("0 ? 2 : 0 ? 3 : 4", 4),
        value("1 ? 2 ? 5 : 6 : 7", 5),
        value("0 ? 2 ? 5 : 6 : 7", 7),
        value("0 ? 1 : 2 + 3", 5),
        value("  \t2 * 3\r\n ", 6),
        syntaxError("1 ? 2 : 0 ? 3"),
        syntaxError("1 ? 2"),
        syntaxError("1 < = 2"),
        syntaxError("1 = 1"),
        syntaxError("1 = = 1"),
        syntaxError("1 & & 1"),
        syntaxError("1 2"),
        syntaxError("(1"),
        syntaxError("1)"),
        syntaxError("2 *"),
        syntaxError(""),
        syntaxError("   "),
    };
    for (const Case& c : cases)
        check(c);
}

TEST(MathExpressionParserTest, NumbersReadWithTheirSignAndSpecialValues)
{
    // Special values are accepted in any of the letter cases shown. A blank inside a number ends
    // it, so "1 e3" leaves text over and is refused.
    const Case cases[] = {
        value(".5", 0.5),
        value("5.", 5),
        value("1e3", 1000),
        value("1E-2", 0.01),
        value("-2", -2),
        value("inf", inf),
        value("INF", inf),
        value("-Infinity", -inf),
        value("NaN", nan),
        value("nan(0x7)", nan),
        syntaxError("1e"),
        syntaxError("1 e3"),
        // "inf" is read as a number, which leaves "o(1)" over.
        syntaxError("info(1)"),
        syntaxError("."),
    };
    for (const Case& c : cases)
        check(c);
}

TEST(MathExpressionParserTest, ParametersAndCalls)
{
    // Blanks after the opening brace are skipped but those before the closing one belong to the
    // name, so "{ a }" asks for 'a '. Functions are looked up while parsing, by name and argument
    // count. Arguments are parsed before their call is looked up, which is why the nested row
    // reports g and not f.
    const Case cases[] = {
        value("{a} + 2 * {b}", 12),
        value("-{a}", -6),
        value("{ two words}", 2),
        value("{line\nbreak}", 4),
        fails("{ a }", Failure::NotFound, "Unknown parameter 'a '"),
        fails("{é}", Failure::NotFound, "Unknown parameter 'é'"),
        syntaxError("{}"),
        syntaxError("{a}{b}"),
        syntaxError("{a"),
        syntaxError("x"),
        syntaxError("f()"),
        syntaxError("f(1, 2, 3)"),
        syntaxError("2f(1)"),
        fails("f(1)", Failure::NotFound, "Unknown unary function 'f()'"),
        fails("f (1)", Failure::NotFound, "Unknown unary function 'f()'"),
        fails("_g2({a})", Failure::NotFound, "Unknown unary function '_g2()'"),
        // The call fails while parsing, before the missing operand is seen.
        fails("f(1) +", Failure::NotFound, "Unknown unary function 'f()'"),
        fails("f(1, 2)", Failure::NotFound, "Unknown binary function 'f()'"),
        fails("1 + f(1, g(2))", Failure::NotFound, "Unknown unary function 'g()'"),
    };
    for (const Case& c : cases)
        check(c);
}

TEST(MathExpressionParserTest, EvaluationSemantics)
{
    // The remainder takes the sign of the divisor: -7 % 3 is -7 + 9 = 2, and 7 % -3 is 7 - 9 = -2.
    // A zero divisor raises for / but gives NaN for %. NaN counts as true in conditions and
    // logical operators.
    const Case cases[] = {
        // Division evaluates its right operand first.
        fails("{p} / {q}", Failure::NotFound, "Unknown parameter 'q'"),
        fails("{p} - {q}", Failure::NotFound, "Unknown parameter 'p'"),
        fails("{p} < {q}", Failure::NotFound, "Unknown parameter 'p'"),
        fails("1 / 0", Failure::Logic, "Division by zero"),
        fails("1 / -0.0", Failure::Logic, "Division by zero"),
        fails("{a} / {zero}", Failure::Logic, "Division by zero"),
        value("1 / nan", nan),
        value("0 % 0", nan),
        value("5 % 0", nan),
        value("-7 % 3", 2),
        value("7 % -3", -2),
        value("7.5 % 2", 1.5),
        value("1e308 * 10", inf),
        value("nan ? 1 : 2", 1),
        value("nan && 1", 1),
        value("nan || 0", 1),
        value("!nan", 0),
        value("nan != nan", 1),
        value("nan == nan", 0),
        value("nan < 1", 0),
        // The branch not taken never asks for its parameters.
        value("0 && {missing}", 0),
        value("1 || {missing}", 1),
        value("0 ? {missing} : 5", 5),
        value("1 ? 5 : {missing}", 5),
        fails("1 && {missing}", Failure::NotFound, "Unknown parameter 'missing'"),
    };
    for (const Case& c : cases)
        check(c);
}

TEST(MathExpressionParserTest, PrintsFullyParenthesised)
{
    // A minus that touches its number is part of the constant, while "- 2" builds a negation node
    // and prints as "-(2)". Unary plus leaves no trace. Numbers print with six significant digits,
    // so a printed tree can differ slightly from the parsed one.
    const struct
    {
        const char* text;
        const char* printed;
    } cases[] = {
        {"-2", "-2"},
        {"- 2", "-(2)"},
        {"-{x}", "-({x})"},
        {"+{x}", "{x}"},
        {"{a} + 2 * {b}", "({a})+((2)*({b}))"},
        {"(((1)))", "1"},
        {"0.1234567", "0.123457"},
        {"{ x }", "{x }"},
        {"{c} ? 1 : 0", "({c})?(1):(0)"},
        {"!1 && 0 || 2 != 3", "((!(1))&&(0))||((2)!=(3))"},
        {"1 <= 2 >= 3 % 4 / 5", "((1)<=(2))>=(((3)%(4))/(5))"},
        {"{a} ? {b} ? 1 : 2 : 3 == 4", "({a})?(({b})?(1):(2)):((3)==(4))"},
    };
    for (const auto& c : cases)
    {
        std::ostringstream out;
        // Printing needs no parameter values, so names absent from parameters() are fine here.
        MathExpressionParser().parse(c.text)->print(out);
        EXPECT_EQ(out.str(), c.printed) << c.text;
    }
}

TEST(MathExpressionParserTest, CollectsEachParameterOnce)
{
    // The name already present shows that collectParams adds to the set and does not clear it.
    std::set<std::string> names{"kept"};
    MathExpressionParser().parse("({a} + {a}) * {b} - 2")->collectParams(names);
    EXPECT_EQ(names, (std::set<std::string>{"a", "b", "kept"}));
}

TEST(MathExpressionParserTest, TreeOutlivesItsParserAndSurvivesFailures)
{
    // Declared outside the block so that it is still held when the parser is destroyed.
    MathExpression::Ptr tree;
    {
        MathExpressionParser parser;
        tree = parser.parse("{n} / {d} + ({d} ? 0 : 1)");
        // One parser serves any number of texts.
        EXPECT_EQ(parser.parse("1 + 1")->evaluate(), 2);
    }
    ASSERT_FALSE(tree.isNull());
    // 6 / 2 is 3, and d = 2 is true, so the conditional adds 0.
    EXPECT_EQ(tree->evaluate({{"n", 6}, {"d", 2}}), 3);
    // The division fails before the conditional could turn d = 0 into 1.
    EXPECT_THROW(tree->evaluate({{"n", 6}, {"d", 0}}), Poco::LogicException);
    EXPECT_EQ(tree->evaluate({{"n", 8}, {"d", 4}}), 2);
    // The divisor d is read first and found; the missing n then raises.
    EXPECT_THROW(tree->evaluate({{"d", 1}}), Poco::NotFoundException);
    EXPECT_THROW(tree->evaluate(), Poco::NotFoundException);
    EXPECT_EQ(tree->evaluate({{"n", 1}, {"d", -1}}), -1);
    std::ostringstream out;
    tree->print(out);
    EXPECT_EQ(out.str(), "(({n})/({d}))+(({d})?(0):(1))");
}

std::string repeated(const std::string& part, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

// Texts come from files: long or deeply nested ones are refused before the
// recursive grammar sees them, and nothing makes parsing time explode.
TEST(MathExpressionParserTest, BoundsLengthAndNesting)
{
    // The expected values need a depth divisible by four: that many minus signs must cancel out,
    // and half as many negations must turn 0 back into 0.
    const std::size_t depth = MathExpressionParser::maxNestingDepth;
    // The sum is 2047 + 1 = 2048. One trailing blank makes 4096 characters and is accepted, a
    // second is refused, so blanks count towards the length.
    const std::string flat = repeated("1+", 2047) + "1"; // 4095 characters
    // Each "!(" uses two levels, so depth / 2 of them reach the limit exactly and the extra "-("
    // passes it. In the flat rows, (0?1:2)+-1 adds 2 - 1 = 1 per repetition, giving depth + 1.
    // Those texts must also fit the length limit, so a larger depth may need shorter parts. In the
    // last row the innermost call has two arguments and fails first, hence the binary message.
    const Case cases[] = {
        value(flat + " ", 2048),
        syntaxError(flat + "  "),
        value(repeated("(", depth) + "1" + repeated(")", depth), 1),
        syntaxError(repeated("(", depth + 1) + "1" + repeated(")", depth + 1)),
        value(repeated("- ", depth) + "1", 1),
        syntaxError(repeated("- ", depth + 1) + "1"),
        value(repeated("!(", depth / 2) + "0" + repeated(")", depth / 2), 0),
        syntaxError(repeated("!(", depth / 2) + "-(0" + repeated(")", depth / 2 + 1)),
        value(repeated("0 ? 1 : ", depth) + "2", 2),
        syntaxError(repeated("0 ? 1 : ", depth + 1) + "2"),
        value(repeated("1 ? ", depth) + "3" + repeated(" : 0", depth), 3),
        // Nesting, not the count of operators, is bounded.
        value(repeated("(0?1:2)+-1+", depth + 1) + "0", depth + 1),
        value(repeated("-{a} + ", depth + 1) + "0", -6.0 * (depth + 1)),
        // Unclosed calls: each level fails both call forms.
        syntaxError(repeated("f(", 100) + "1"),
        syntaxError(repeated("f(1, ", 100) + "1"),
        fails(repeated("f(", 100) + "1, 2" + repeated(")", 100), Failure::NotFound,
              "Unknown binary function 'f()'"),
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace
