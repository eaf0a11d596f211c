// The operator nodes: one template for prefix operators and one for binary
// operators, each instantiated with a tag that gives the computation and the
// printed symbol.
#pragma once

#include "Util/MathExpression.h"

#include <Poco/Exception.h>

#include <cmath>

namespace Util
{
namespace expression_grammar
{

struct NegOp
{
    static double apply(double x) { return -x; }
    static const char* symbol() { return "-"; }
};

struct NotOp
{
    // A NaN operand is not equal to zero, so it gives 0.
    static double apply(double x) { return x == 0.0 ? 1.0 : 0.0; }
    static const char* symbol() { return "!"; }
};

// Every binary operator evaluates its left operand first, except division,
// which needs the divisor before anything else to report a zero.
struct BinaryOpBase
{
    static constexpr bool rightFirst = false;
};

struct MultOp : BinaryOpBase
{
    static double apply(double l, double r) { return l * r; }
    static const char* symbol() { return "*"; }
};

struct DivOp
{
    static constexpr bool rightFirst = true;
    static double apply(double l, double r)
    {
        if (r == 0.0)
            throw Poco::LogicException("Division by zero");
        return l / r;
    }
    static const char* symbol() { return "/"; }
};

// Floored modulo: the result takes the sign of the right operand.
struct ModOp : BinaryOpBase
{
    static double apply(double l, double r)
    {
        if (r == 0.0)
            return std::nan("");
        return l - r * std::floor(l / r);
    }
    static const char* symbol() { return "%"; }
};

struct AddOp : BinaryOpBase
{
    static double apply(double l, double r) { return l + r; }
    static const char* symbol() { return "+"; }
};

struct SubOp : BinaryOpBase
{
    static double apply(double l, double r) { return l - r; }
    static const char* symbol() { return "-"; }
};

struct LtOp : BinaryOpBase
{
    static double apply(double l, double r) { return l < r ? 1.0 : 0.0; }
    static const char* symbol() { return "<"; }
};

struct LeOp : BinaryOpBase
{
    static double apply(double l, double r) { return l <= r ? 1.0 : 0.0; }
    static const char* symbol() { return "<="; }
};

struct GtOp : BinaryOpBase
{
    static double apply(double l, double r) { return l > r ? 1.0 : 0.0; }
    static const char* symbol() { return ">"; }
};

struct GeOp : BinaryOpBase
{
    static double apply(double l, double r) { return l >= r ? 1.0 : 0.0; }
    static const char* symbol() { return ">="; }
};

struct EqOp : BinaryOpBase
{
    static double apply(double l, double r) { return l == r ? 1.0 : 0.0; }
    static const char* symbol() { return "=="; }
};

struct NeOp : BinaryOpBase
{
    static double apply(double l, double r) { return l != r ? 1.0 : 0.0; }
    static const char* symbol() { return "!="; }
};

} // namespace expression_grammar

template <class Op> class UnaryExpression : public MathExpression
{
public:
    explicit UnaryExpression(const Ptr& operand) : _operand(operand) {}

    using MathExpression::evaluate;
    double evaluate(const ParamCollection& params) const override
    {
        return Op::apply(_operand->evaluate(params));
    }

    void collectParams(std::set<std::string>& names) const override
    {
        _operand->collectParams(names);
    }

    void print(std::ostream& out) const override
    {
        out << Op::symbol() << '(';
        _operand->print(out);
        out << ')';
    }

private:
    const Ptr _operand;
};

template <class Op> class BinaryExpression : public MathExpression
{
public:
    BinaryExpression(const Ptr& left, const Ptr& right) : _left(left), _right(right) {}

    using MathExpression::evaluate;
    double evaluate(const ParamCollection& params) const override
    {
        if (Op::rightFirst)
        {
            const double right = _right->evaluate(params);
            return Op::apply(_left->evaluate(params), right);
        }
        const double left = _left->evaluate(params);
        return Op::apply(left, _right->evaluate(params));
    }

    void collectParams(std::set<std::string>& names) const override
    {
        _left->collectParams(names);
        _right->collectParams(names);
    }

    void print(std::ostream& out) const override
    {
        out << '(';
        _left->print(out);
        out << ')' << Op::symbol() << '(';
        _right->print(out);
        out << ')';
    }

private:
    const Ptr _left;
    const Ptr _right;
};

} // namespace Util
