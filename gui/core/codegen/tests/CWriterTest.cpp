// The exact C texts of the small writers generated code is made of.
#include "Bench/CWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Bench
{
namespace
{

AST::DataType type(std::uint32_t word)
{
    AST::DataType t;
    t.word = word;
    return t;
}

CVariable vector(std::uint32_t word, const char* name, int rows, int cols,
                 const char* availability = "")
{
    AST::DataDefinition definition{type(word), {}};
    definition.size.set(rows, cols);
    return CVariable(definition, name, availability);
}

template <class W, class T> std::string text(W write, const T& value)
{
    std::ostringstream out;
    write(out, value);
    return out.str();
}

TEST(CWriterTest, Declarations)
{
    CVariable flag = vector(0x22, "x", 1, 1, "x_ok");
    const struct
    {
        CDeclaration declaration;
        const char* text;
    } cases[] = {
        {{vector(0x22, "x", 1, 3)}, "int16_t x[3];\n"},
        {{vector(0x1043, "g", 1, 1)}, "int32_t g; // q16\n"},
        {{flag, Availability | ZeroInit}, "uint8_t x_ok = 0; // bool\n"},
        {{vector(0x44, "data", 2, 3), Const | ArrayPointer}, "const float* data;\n"},
        {{vector(0x44, "data", 1, 1), Const | ArrayPointer}, "const float data;\n"},
        {{vector(0x44, "s", 0, 0)}, "uint8_t s;\n"},
        {{vector(0x44, "self", 1, 1), Static}, "static float self;\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(writeDeclaration, c.declaration), c.text);
}

TEST(CWriterTest, Elements)
{
    const CVariable x = vector(0x44, "x", 1, 3);
    CVariable result = vector(0x44, "result", 1, 1);
    result.dereferenced = true;
    CVariable results = vector(0x44, "result", 1, 3);
    results.dereferenced = true;
    const struct
    {
        CElement element;
        const char* text;
    } cases[] = {
        {CElement(x, 0, 2), "x[2]"},
        {CElement(x, 0, 3), "#error [out-of-range] x[0,3]\n"},
        {CElement(vector(0x44, "m", 2, 3), 1, 1), "m[4]"},
        {CElement(vector(0x44, "m", 4, 3), "i", "j"), "m[i*3+j]"},
        {CElement(result, std::string("i")), "*result"},
        {CElement(results, std::string("i")), "result[i]"},
        {CElement(vector(0x44, "s", 1, 1), 0), "s"},
        {CElement(vector(0x19, "go", 0, 0), 0),
         "#error [illegal-state] cannot set data value to signal input\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toText(c.element), c.text);
}

TEST(CWriterTest, Conversions)
{
    const struct
    {
        std::uint32_t from, to;
        const char* text;
    } cases[] = {
        {0x44, 0x44, "x"},
        {0x1043, 0x1e43, "(int32_t)(x) << 14"},
        {0x1e43, 0x1043, "(int32_t)(x) >> 14"},
        {0x1043, 0x42, "(int32_t)((x) / (1L<<16))"},
        {0x1043, 0x22, "(int16_t)((x) / (1L<<16))"},
        {0x1043, 0x44, "((float) (x)) / (1L<<16)"},
        {0x44, 0x1043, "(int32_t)((x) * (1L<<16))"},
        {0x22, 0x1f43, "(int32_t)((x) * (1LL<<31))"},
        {0x19, 0x1043, "(int32_t)((x) * (1L<<16))"},
        {0x22, 0x19, "(x) != 0"},
        {0x44, 0x19, "(x) != 0"},
        {0x1043, 0x19, "(x) != 0"},
        {0x19, 0x22, "(int16_t)x"},
        {0x44, 0x22, "(int16_t)x"},
        {0x22, 0x44, "(float)x"},
        {0x22, 0x2a, "(uint16_t)x"},
        {0x0, 0x44, "(float)x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toText(CConversion(type(c.from), type(c.to), "x")), c.text)
            << std::hex << c.from << " -> " << c.to;
}

TEST(CWriterTest, Constants)
{
    const struct
    {
        double value;
        std::uint32_t word;
        const char* text;
    } cases[] = {
        {0.5, 0xf23, "16384"},
        {-1.0, 0xf23, "-32768"},
        {1.5, 0x613, "96"},
        {1.0, 0xf23, "\n#error [out-of-range] constant 1 in int16_t{q15}\n"},
        {2.5, 0x613, "\n#error [out-of-range] constant 2.5 in int8_t{q6}\n"},
        {1e10, 0x42, "\n#error [out-of-range] constant 1e+10 in int32_t\n"},
        {-1, 0x1a, "\n#error [out-of-range] constant -1 in uint8_t\n"},
        {255.9, 0x1a, "255"},
        {-2.7, 0x42, "-2"},
        {0.1, 0x44, "0.1f"},
        {2.5, 0x44, "2.5f"},
        {2, 0x44, "2"},
        {1234567, 0x44, "1234567"},
        {16777217, 0x44, "16777216"},
        {0.3333333333, 0x44, "0.33333334f"},
        {1e30, 0x44, "1e+30"},
        {1e39, 0x44, "\n#error [out-of-range] constant 1e+39 in float\n"},
        {3, 0x19, "1"},
        {0, 0x19, "0"},
        {7, 0x0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(writeConstant, CConstant{c.value, c.word}), c.text) << c.value;
}

TEST(CWriterTest, CopiesAndAssignments)
{
    const CVariable a4 = vector(0x44, "a", 1, 4);
    const CVariable b4 = vector(0x22, "b", 1, 4);
    EXPECT_EQ(
        text(writeCopy, CCopy{a4, b4}),
        "a[0] = (float)b[0];\na[1] = (float)b[1];\na[2] = (float)b[2];\na[3] = (float)b[3];\n");
    EXPECT_EQ(text(writeCopy, CCopy{vector(0x44, "a", 2, 3), vector(0x44, "b", 2, 3)}),
              "for (i = 0; i < 6 ; ++i)\n\ta[i] = b[i];\n");
    EXPECT_EQ(text(writeCopy, CCopy{vector(0x44, "m", 3, 1), vector(0x44, "v", 1, 3)}),
              "m[0] = v[0];\nm[1] = v[1];\nm[2] = v[2];\n");
    EXPECT_EQ(text(writeCopy, CCopy{vector(0x44, "a", 1, 4, "has.a"), vector(0x44, "v", 1, 3)}),
              "#error [out-of-range] a<float[4]?> = v<float[3]>\n");
    EXPECT_EQ(text(writeCopy, CCopy{vector(0x19, "s", 0, 0), vector(0x44, "v", 1, 3)}), "");

    CvxMatrixXd m(1, 3);
    m << 1, 2.5, -1;
    EXPECT_EQ(text(writeConstantAssignment, CConstantAssignment{vector(0x44, "v", 1, 3), m}),
              "v[0] = 1;\nv[1] = 2.5f;\nv[2] = -1;\n");
    EXPECT_EQ(text(writeConstantAssignment, CConstantAssignment{vector(0x44, "v", 1, 4), m}),
              "#error [out-of-range] v<float[4]> = <const>[1,3]\n");
}

TEST(CWriterTest, AvailabilityAndConditions)
{
    CVariable result = vector(0x44, "result", 1, 1, "result_ok");
    result.dereferenced = true;
    EXPECT_EQ(text(writeAvailabilityAssignment, CAvailabilityAssignment{result, true}),
              "*result_ok = 1;\n");
    EXPECT_EQ(
        text(writeAvailabilityAssignment, CAvailabilityAssignment{vector(0x44, "x", 1, 1), true}),
        "");
    EXPECT_EQ(toText(CAvailabilityExpression{vector(0x44, "x", 1, 1)}), "1");

    const struct
    {
        CVariable variable;
        const char* text;
    } cases[] = {
        {vector(0x22, "x", 1, 1, "has.x"), "has.x && (x) != 0"},
        {vector(0x19, "b", 1, 1), "b"},
        {vector(0x1a, "u", 1, 1), "(u) != 0"},
        {vector(0x44, "f", 1, 1, "has.f"), "has.f && (f) != 0"},
        // An array is tested on its first element, not its address.
        {vector(0x44, "v", 1, 3, "has.v"), "has.v && (v[0]) != 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toText(CCondition{c.variable}), c.text);
}

TEST(CWriterTest, Operations)
{
    const CVariable a = vector(0x44, "a", 1, 3);
    const CVariable b = vector(0x44, "b", 1, 1);
    EXPECT_EQ(toText(CBinaryOperation{CElement(a, 1), CElement(b, 0), "+", 0}), "(a[1]) + (b)");
    EXPECT_EQ(toText(CBinaryOperation{CElement(a, 1), CElement(b, 0), "fmaxf", 1}),
              "fmaxf(a[1], b)");
    EXPECT_EQ(toText(CBinaryOperation{CElement(a, 1), CElement(b, 0), "?", 2}), "");
    EXPECT_EQ(toText(CUnaryCall{CElement(a, 2), "sqrtf", 1}), "sqrtf(a[2])");
    EXPECT_EQ(toText(CUnaryCall{CElement(a, 2), "sqrtf", 5}), "");
    EXPECT_EQ(toText(CCast{type(0x1a), CCast::ConstCast | CCast::PointerCast}), "(const uint8_t*)");
}

} // namespace
} // namespace Bench
