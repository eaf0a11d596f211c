// Exact bytes of indented text and C blocks written through the stream, and
// C names made from arbitrary text.
#include "Util/CIdentifier.h"
#include "Util/IndentBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace
{

using namespace Util;

// Runs small writer functions against an IndentOutputStream and compares every byte that reaches
// the target; a second table checks the conversions from free text to C names. Each case gets a
// fresh target and stream, and the target is read after the stream is destroyed. The block objects
// in the writers do their work in constructors and destructors, so scope and declaration order
// decide where the closing text falls.
struct Case
{
    const char* what;
    std::function<void(IndentOutputStream&)> write;
    const char* expected;
};

TEST(IndentOutputStreamTest, WritesExactBytes)
{
    const Case cases[] = {
        {"level 0 passes text unchanged", [](IndentOutputStream& s) { s << "a\nb\n"; }, "a\nb\n"},
        {"level 1 indents each line",
         [](IndentOutputStream& s)
         {
             IndentBlock block(s, false);
             s << "a\nb" << std::endl;
         },
         "\ta\n\tb\n\n"},
        {"an empty line at level 2 carries its tabs",
         [](IndentOutputStream& s)
         {
             IndentBlock outer(s, false);
             // Expected rows: two tabs and the newline written below, then a newline at depth 1 as
             // inner closes, then one at depth 0 as outer closes.
             IndentBlock inner(s, false);
             s << '\n';
         },
         "\t\t\n\t\n\n"},
        {"no tabs after the last line",
         [](IndentOutputStream& s)
         {
             {
                 IndentBlock block(s, "void f()");
                 s << "x;\n";
             }
             // Nothing is written inside, so this block adds just its closing newline, at depth 0
             // and therefore without tabs.
             IndentBlock open(s, false);
         },
         "void f()\n{\n\tx;\n}\n\n"},
        {"a line left open keeps only its own indentation",
         [](IndentOutputStream& s)
         {
             // Indents the buffer directly. No block object closes here, so no newline follows the
             // x.
             s.getBuffer().indent();
             s << "x";
         },
         "\tx"},
        {"if without braces ends with an empty line",
         [](IndentOutputStream& s)
         {
             IfBlock block(s, "c", false);
             s << "x = 1;\n";
         },
         "if (c)\n\tx = 1;\n\n"},
        {"else-if chain",
         [](IndentOutputStream& s)
         {
             // Shared by the links of one chain: at 0 the block prints "if", afterwards "else if".
             // Each link adds one, so it reads 2 below.
             int counter = 0;
             {
                 ElseIfBlock first(s, counter, "a");
                 s << "x;\n";
             }
             {
                 ElseIfBlock second(s, counter, "b");
                 s << "y;\n";
             }
             // Stays open until the lambda returns, which puts the counter line between its
             // braces.
             ElseBlock last(s);
             s << "counter " << counter << '\n';
         },
         "if (a)\n{\n\tx;\n}\nelse if (b)\n{\n\ty;\n}\nelse\n{\n\tcounter 2\n}\n"},
        {"for loop", [](IndentOutputStream& s) { ForBlock loop(s, "i", 0, 12); },
         "for (i = 0 ; i < 12 ; ++i)\n{\n}\n"},
        {"typedef struct closes at the outer depth",
         [](IndentOutputStream& s)
         {
             IndentBlock outer(s, std::string("void f()"));
             // Destroyed before outer, so "} Flow;" is written at depth 1 and the function's brace
             // follows at depth 0.
             TypedefStructBlock type(s, "Flow");
             s << "int a;\n";
         },
         "void f()\n{\n\ttypedef struct Flow\n\t{\n\t\tint a;\n\t} Flow;\n}\n"},
        {"anonymous struct variable",
         [](IndentOutputStream& s)
         {
             StructBlock state(s, "state");
             s << "int x;\n";
         },
         "struct {\n\tint x;\n} state;\n"},
        {"nested blocks close at their opening depth",
         [](IndentOutputStream& s)
         {
             IndentBlock function(s, "void f()");
             IfBlock test(s, "x", true);
             ForBlock loop(s, "j", -1, 2);
             s << "y;\n";
         },
         "void f()\n{\n\tif (x)\n\t{\n\t\tfor (j = -1 ; j < 2 ; ++j)\n\t\t{\n\t\t\ty;\n\t\t}\n"
         "\t}\n}\n"},
    };
    for (const Case& c : cases)
    {
        std::ostringstream target;
        {
            // The stream must end before target is read, or text it still holds could be absent
            // from the comparison.
            IndentOutputStream stream(target);
            c.write(stream);
        }
        EXPECT_EQ(target.str(), c.expected) << c.what;
    }
}

TEST(CIdentifierTest, ReplacesWhatCannotStandInACName)
{
    // Conversion works byte by byte: "\xc3\xa9" is one character in two bytes and gives two
    // underscores. A leading digit is replaced, not prefixed, so "3d" becomes "_d" and different
    // texts can share one name.
    const struct
    {
        std::string (*convert)(const std::string&);
        std::string text;
        std::string expected;
    } cases[] = {
        {toCIdentifier, "3d accel-x", "_d_accel_x"},
        {toCIdentifier, "Accel_3", "Accel_3"},
        {toCIdentifier, "_9", "_9"},
        {toCIdentifier, "9", "_"},
        {toCIdentifier, "\xc3\xa9", "__"},
        {toCIdentifier, "a.b[0]", "a_b_0_"},
        {toCIdentifier, "", ""},
        {toCTypeName, "accel", "Accel"},
        {toCTypeName, "3d", "_d"},
        {toCTypeName, "", ""},
        {toCVariableName, "Accel", "accel"},
        {toCVariableName, "\xc3\x89Z", "__Z"},
        {toCVariableName, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.convert(c.text), c.expected) << c.text;
}

} // namespace
