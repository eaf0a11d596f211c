// Packet forms of the element operators that the matrix library can apply a
// packet at a time. A comparison gives 1.0 or 0.0 per element, as the scalar
// form does, NaN comparing false. An operator without a form stays scalar.
#pragma once

#include <Eigen/Core>

#include <functional>
#include <type_traits>

namespace Weft::Blocks::PacketForm
{

namespace ei = Eigen::internal;

template <class P> P one() { return ei::pset1<P>(1.0); }

struct Add
{
    template <class P> static P apply(const P& a, const P& b) { return ei::padd(a, b); }
};
struct Sub
{
    template <class P> static P apply(const P& a, const P& b) { return ei::psub(a, b); }
};
struct Mul
{
    template <class P> static P apply(const P& a, const P& b) { return ei::pmul(a, b); }
};
struct Div
{
    template <class P> static P apply(const P& a, const P& b) { return ei::pdiv(a, b); }
};
struct Less
{
    template <class P> static P apply(const P& a, const P& b)
    {
        return ei::pand(ei::pcmp_lt(a, b), one<P>());
    }
};
struct LessEqual
{
    template <class P> static P apply(const P& a, const P& b)
    {
        return ei::pand(ei::pcmp_le(a, b), one<P>());
    }
};
struct Greater
{
    template <class P> static P apply(const P& a, const P& b) { return Less::apply(b, a); }
};
struct GreaterEqual
{
    template <class P> static P apply(const P& a, const P& b) { return LessEqual::apply(b, a); }
};
struct Equal
{
    template <class P> static P apply(const P& a, const P& b)
    {
        return ei::pand(ei::pcmp_eq(a, b), one<P>());
    }
};
struct NotEqual
{
    template <class P> static P apply(const P& a, const P& b)
    {
        return ei::pandnot(one<P>(), ei::pcmp_eq(a, b));
    }
};

} // namespace Weft::Blocks::PacketForm

// The packet form of the element functor F, or void where it has none.
template <class F> struct cvx_packet_form
{
    using type = void;
};

#define CVX_PACKET_FORM(FUNCTOR, FORM)                                                             \
    template <> struct cvx_packet_form<FUNCTOR>                                                    \
    {                                                                                              \
        using type = Weft::Blocks::PacketForm::FORM;                                               \
    };

CVX_PACKET_FORM(std::plus<double>, Add)
CVX_PACKET_FORM(std::minus<double>, Sub)
CVX_PACKET_FORM(std::multiplies<double>, Mul)
CVX_PACKET_FORM(std::divides<double>, Div)
CVX_PACKET_FORM(std::less<double>, Less)
CVX_PACKET_FORM(std::less_equal<double>, LessEqual)
CVX_PACKET_FORM(std::greater<double>, Greater)
CVX_PACKET_FORM(std::greater_equal<double>, GreaterEqual)
CVX_PACKET_FORM(std::equal_to<double>, Equal)
CVX_PACKET_FORM(std::not_equal_to<double>, NotEqual)

template <class F> inline constexpr bool cvx_has_packet_form =
    !std::is_void<typename cvx_packet_form<F>::type>::value;
