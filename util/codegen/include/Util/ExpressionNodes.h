// The leaf, conditional and logical nodes of an expression tree.
#pragma once

#include "Util/MathExpression.h"

namespace Util
{

class ValueExpression : public MathExpression
{
public:
    explicit ValueExpression(double value) : _value(value) {}

    using MathExpression::evaluate;
    double evaluate(const ParamCollection& params) const override;
    void collectParams(std::set<std::string>& names) const override;
    // In the stream's current format (six significant digits by default).
    void print(std::ostream& out) const override;

private:
    const double _value;
};

class ParamExpression : public MathExpression
{
public:
    explicit ParamExpression(const std::string& name) : _name(name) {}

    using MathExpression::evaluate;
    double evaluate(const ParamCollection& params) const override;
    void collectParams(std::set<std::string>& names) const override;
    void print(std::ostream& out) const override;

private:
    const std::string _name;
};

// Evaluates only the branch the condition selects; a NaN condition counts as true.
class ConditionalExpression : public MathExpression
{
public:
    ConditionalExpression(const Ptr& condition, const Ptr& ifTrue, const Ptr& ifFalse)
        : _condition(condition), _ifTrue(ifTrue), _ifFalse(ifFalse)
    {
    }

    using MathExpression::evaluate;
    double evaluate(const ParamCollection& params) const override;
    void collectParams(std::set<std::string>& names) const override;
    void print(std::ostream& out) const override;

private:
    const Ptr _condition;
    const Ptr _ifTrue;
    const Ptr _ifFalse;
};

// Short-circuit: the right operand is not evaluated when the left decides.
class LogicalAndExpression : public MathExpression
{
public:
    LogicalAndExpression(const Ptr& left, const Ptr& right) : _left(left), _right(right) {}

    using MathExpression::evaluate;
    double evaluate(const ParamCollection& params) const override;
    void collectParams(std::set<std::string>& names) const override;
    void print(std::ostream& out) const override;

private:
    const Ptr _left;
    const Ptr _right;
};

class LogicalOrExpression : public MathExpression
{
public:
    LogicalOrExpression(const Ptr& left, const Ptr& right) : _left(left), _right(right) {}

    using MathExpression::evaluate;
    double evaluate(const ParamCollection& params) const override;
    void collectParams(std::set<std::string>& names) const override;
    void print(std::ostream& out) const override;

private:
    const Ptr _left;
    const Ptr _right;
};

} // namespace Util
