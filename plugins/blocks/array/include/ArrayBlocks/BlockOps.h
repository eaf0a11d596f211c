// Element operators of the embeddable array blocks: empty function objects
// computing one double from one or two doubles. The two-argument ones also
// serve as fold steps acc := step(acc, x) of the reductions.
#pragma once

#include "Weft/Blocks/MathFunctions.h"
#include "Weft/Blocks/PacketForms.h"

#include <cmath>

// asin with its argument clamped to [-1, 1]; -pi/2 for NaN.
double clamped_asin(double x);

namespace ArrayBlocks
{
namespace Op
{

#define ARRAY_BLOCK_OP1(NAME, EXPRESSION)                                                          \
    struct NAME                                                                                    \
    {                                                                                              \
        double operator()(double x) const { return EXPRESSION; }                                   \
    };
#define ARRAY_BLOCK_OP2(NAME, EXPRESSION)                                                          \
    struct NAME                                                                                    \
    {                                                                                              \
        double operator()(double a, double b) const { return EXPRESSION; }                         \
    };

ARRAY_BLOCK_OP1(Neg, -x)
// NaN is not zero.
ARRAY_BLOCK_OP1(Not, x == 0.0 ? 1.0 : 0.0)
ARRAY_BLOCK_OP1(Abs, std::fabs(x))
ARRAY_BLOCK_OP1(Sqr, x* x)
ARRAY_BLOCK_OP1(Cos, std::cos(x))
ARRAY_BLOCK_OP1(Cosh, std::cosh(x))
ARRAY_BLOCK_OP1(Sin, std::sin(x))
ARRAY_BLOCK_OP1(Sinh, std::sinh(x))
ARRAY_BLOCK_OP1(Tan, std::tan(x))
ARRAY_BLOCK_OP1(Tanh, std::tanh(x))
ARRAY_BLOCK_OP1(ACos, clamped_acos(x))
ARRAY_BLOCK_OP1(ASin, clamped_asin(x))
ARRAY_BLOCK_OP1(ATan, std::atan(x))
ARRAY_BLOCK_OP1(Exp, std::exp(x))
ARRAY_BLOCK_OP1(Ln, std::log(x))
ARRAY_BLOCK_OP1(Sqrt, std::sqrt(x))
ARRAY_BLOCK_OP1(Ceil, std::ceil(x))
ARRAY_BLOCK_OP1(Floor, std::floor(x))
// Halves away from zero; floor(x + 0.5) would round 0.49999999999999994 up.
ARRAY_BLOCK_OP1(Round, std::round(x))

ARRAY_BLOCK_OP2(Add, a + b)
ARRAY_BLOCK_OP2(Sub, a - b)
ARRAY_BLOCK_OP2(Mult, a* b)
ARRAY_BLOCK_OP2(Div, a / b)
// Takes the sign of b; NaN for b = 0.
ARRAY_BLOCK_OP2(Mod, a - b * std::floor(a / b))
ARRAY_BLOCK_OP2(Less, a < b ? 1.0 : 0.0)
ARRAY_BLOCK_OP2(LessEqual, a <= b ? 1.0 : 0.0)
ARRAY_BLOCK_OP2(Greater, a > b ? 1.0 : 0.0)
ARRAY_BLOCK_OP2(GreaterEqual, a >= b ? 1.0 : 0.0)
ARRAY_BLOCK_OP2(Equal, a == b ? 1.0 : 0.0)
ARRAY_BLOCK_OP2(NotEqual, a != b ? 1.0 : 0.0)
// NaN counts as non-zero.
ARRAY_BLOCK_OP2(And, a != 0.0 && b != 0.0 ? 1.0 : 0.0)
ARRAY_BLOCK_OP2(Or, a != 0.0 || b != 0.0 ? 1.0 : 0.0)
ARRAY_BLOCK_OP2(Pow, std::pow(a, b))
// a is the ordinate.
ARRAY_BLOCK_OP2(ATan2, std::atan2(a, b))
ARRAY_BLOCK_OP2(Sum, a + b)
// Replaced only on a strict comparison: ties and NaN elements keep the running
// value, and a NaN running value stays.
ARRAY_BLOCK_OP2(Min, b < a ? b : a)
ARRAY_BLOCK_OP2(Max, b > a ? b : a)

#undef ARRAY_BLOCK_OP1
#undef ARRAY_BLOCK_OP2

} // namespace Op
} // namespace ArrayBlocks

CVX_PACKET_FORM(ArrayBlocks::Op::Add, Add)
CVX_PACKET_FORM(ArrayBlocks::Op::Sub, Sub)
CVX_PACKET_FORM(ArrayBlocks::Op::Mult, Mul)
CVX_PACKET_FORM(ArrayBlocks::Op::Div, Div)
CVX_PACKET_FORM(ArrayBlocks::Op::Less, Less)
CVX_PACKET_FORM(ArrayBlocks::Op::LessEqual, LessEqual)
CVX_PACKET_FORM(ArrayBlocks::Op::Greater, Greater)
CVX_PACKET_FORM(ArrayBlocks::Op::GreaterEqual, GreaterEqual)
CVX_PACKET_FORM(ArrayBlocks::Op::Equal, Equal)
CVX_PACKET_FORM(ArrayBlocks::Op::NotEqual, NotEqual)
