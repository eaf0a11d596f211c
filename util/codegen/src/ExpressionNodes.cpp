/*
 * Implements the leaf, conditional and logical nodes of the expression tree. Each operation walks
 * the tree recursively: evaluate draws parameter values from the collection passed down,
 * collectParams adds names to a shared set, and print writes text with parentheses around operands
 * to keep the grouping. Truth means "not equal to 0.0", so a NaN counts as true.
 */
#include "Util/ExpressionNodes.h"

#include "Util/ParamCollection.h"

namespace Util
{

double ValueExpression::evaluate(const ParamCollection&) const
{
    return _value;
}

void ValueExpression::collectParams(std::set<std::string>&) const {}

void ValueExpression::print(std::ostream& out) const
{
    // The stream's own precision applies: at the default of six digits, 0.1234567 is printed as
    // 0.123457.
    out << _value;
}

double ParamExpression::evaluate(const ParamCollection& params) const
{
    return params.getValue(_name);
}

void ParamExpression::collectParams(std::set<std::string>& names) const
{
    names.insert(_name);
}

void ParamExpression::print(std::ostream& out) const
{
    out << '{' << _name << '}';
}

double ConditionalExpression::evaluate(const ParamCollection& params) const
{
    // Only the chosen branch is evaluated, so a parameter unknown to the collection does no harm
    // in the other one.
    if (_condition->evaluate(params) == 0.0)
        return _ifFalse->evaluate(params);
    return _ifTrue->evaluate(params);
}

void ConditionalExpression::collectParams(std::set<std::string>& names) const
{
    // Both branches are collected, because which one is needed depends on values not known here.
    _condition->collectParams(names);
    _ifTrue->collectParams(names);
    _ifFalse->collectParams(names);
}

void ConditionalExpression::print(std::ostream& out) const
{
    out << '(';
    _condition->print(out);
    out << ")?(";
    _ifTrue->print(out);
    out << "):(";
    _ifFalse->print(out);
    out << ')';
}

double LogicalAndExpression::evaluate(const ParamCollection& params) const
{
    // A zero on the left settles the result and the right side is not evaluated. Otherwise the
    // result is reduced to 1.0 or 0.0, so 2&&3 gives 1.
    if (_left->evaluate(params) == 0.0)
        return 0.0;
    return _right->evaluate(params) != 0.0 ? 1.0 : 0.0;
}

void LogicalAndExpression::collectParams(std::set<std::string>& names) const
{
    _left->collectParams(names);
    _right->collectParams(names);
}

void LogicalAndExpression::print(std::ostream& out) const
{
    out << '(';
    _left->print(out);
    out << ")&&(";
    _right->print(out);
    out << ')';
}

double LogicalOrExpression::evaluate(const ParamCollection& params) const
{
    // The mirror of the "and" case: a nonzero left side gives 1.0, not its own value, and skips
    // the right side.
    if (_left->evaluate(params) != 0.0)
        return 1.0;
    return _right->evaluate(params) != 0.0 ? 1.0 : 0.0;
}

void LogicalOrExpression::collectParams(std::set<std::string>& names) const
{
    _left->collectParams(names);
    _right->collectParams(names);
}

void LogicalOrExpression::print(std::ostream& out) const
{
    out << '(';
    _left->print(out);
    out << ")||(";
    _right->print(out);
    out << ')';
}

} // namespace Util
