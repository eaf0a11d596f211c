// Element operators of the array maths blocks that the matrix library does
// not provide as they are: each applies one standard function to a double, to
// a pair of elements, or to an element and the number of a second input.
#pragma once

#include <cmath>

// Angle constants, set when the library is loaded, each rounded to double once.
inline const double cvx_pi = 4.0 * std::atan(1.0);
inline const double cvx_deg_to_rad_factor = cvx_pi / 180.0;
inline const double cvx_rad_to_deg_factor = 180.0 / cvx_pi;

#define CVX_STD_FUNCTION(NAME, EXPRESSION)                                                         \
    template <typename T> struct NAME                                                              \
    {                                                                                              \
        T operator()(const T& x) const { return EXPRESSION; }                                      \
    };

CVX_STD_FUNCTION(cvx_acos, std::acos(x))
CVX_STD_FUNCTION(cvx_asin, std::asin(x))
CVX_STD_FUNCTION(cvx_atan, std::atan(x))
CVX_STD_FUNCTION(cvx_ceil, std::ceil(x))
CVX_STD_FUNCTION(cvx_cosh, std::cosh(x))
CVX_STD_FUNCTION(cvx_floor, std::floor(x))
// Halves away from zero; floor(x + 0.5) would round 0.49999999999999994 up.
CVX_STD_FUNCTION(cvx_round, std::round(x))
CVX_STD_FUNCTION(cvx_sinh, std::sinh(x))
CVX_STD_FUNCTION(cvx_tan, std::tan(x))
CVX_STD_FUNCTION(cvx_tanh, std::tanh(x))
CVX_STD_FUNCTION(cvx_log10, std::log10(x))
// ln(x) / ln(2), not log2: the block has always divided by the natural logarithm.
CVX_STD_FUNCTION(cvx_log2, std::log(x) / std::log(T(2)))
CVX_STD_FUNCTION(cvx_deg_to_rad, x* cvx_deg_to_rad_factor)
CVX_STD_FUNCTION(cvx_rad_to_deg, x* cvx_rad_to_deg_factor)
// NaN counts as negative.
CVX_STD_FUNCTION(cvx_sign, x >= T(0) ? T(1) : T(-1))

#undef CVX_STD_FUNCTION

// Element pairs, the first input's element first.
template <typename T> struct cvx_atan2_op
{
    // The element of the first input is the abscissa.
    T operator()(const T& a, const T& b) const { return std::atan2(b, a); }
};

template <typename T> struct cvx_mod_op
{
    T operator()(const T& a, const T& b) const { return std::fmod(a, b); }
};

template <typename T> struct cvx_pow_op
{
    T operator()(const T& a, const T& b) const { return std::pow(a, b); }
};

// An element x with the one number s of the second input.
#define CVX_SCALAR_OP(NAME, EXPRESSION)                                                            \
    template <typename T> struct NAME                                                              \
    {                                                                                              \
        T operator()(const T& x, const T& s) const { return EXPRESSION; }                          \
    };

CVX_SCALAR_OP(cvx_scalar_add_op, x + s)
CVX_SCALAR_OP(cvx_scalar_sub_op, x - s)
CVX_SCALAR_OP(cvx_scalar_product_op, s* x)
CVX_SCALAR_OP(cvx_scalar_quotient_op, x / s)
CVX_SCALAR_OP(cvx_scalar_pow_op, std::pow(x, s))

#undef CVX_SCALAR_OP
