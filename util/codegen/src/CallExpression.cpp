#include "Util/CallExpression.h"

#include <Poco/Bugcheck.h>

namespace Util
{
namespace
{

const char* printedName(const std::string& name)
{
    return name.empty() ? "XXX" : name.c_str();
}

template <class Function> Function* cloneOf(const Function* function)
{
    poco_check_ptr(function);
    return function->clone();
}

} // namespace

DynamicUnaryExpression::DynamicUnaryExpression(const UnaryMathFunction* function,
                                               const Ptr& argument, const std::string& name)
    : _function(cloneOf(function)), _argument(argument), _name(name)
{
}

DynamicUnaryExpression::~DynamicUnaryExpression() = default;

double DynamicUnaryExpression::evaluate(const ParamCollection& params) const
{
    return _function->call(_argument->evaluate(params));
}

void DynamicUnaryExpression::collectParams(std::set<std::string>& names) const
{
    _argument->collectParams(names);
}

void DynamicUnaryExpression::print(std::ostream& out) const
{
    out << printedName(_name) << '(';
    _argument->print(out);
    out << ')';
}

DynamicBinaryExpression::DynamicBinaryExpression(const BinaryMathFunction* function,
                                                 const Ptr& first, const Ptr& second,
                                                 const std::string& name)
    : _function(cloneOf(function)), _first(first), _second(second), _name(name)
{
}

DynamicBinaryExpression::~DynamicBinaryExpression() = default;

double DynamicBinaryExpression::evaluate(const ParamCollection& params) const
{
    const double first = _first->evaluate(params);
    return _function->call(first, _second->evaluate(params));
}

void DynamicBinaryExpression::collectParams(std::set<std::string>& names) const
{
    _first->collectParams(names);
    _second->collectParams(names);
}

void DynamicBinaryExpression::print(std::ostream& out) const
{
    out << printedName(_name) << '(';
    _first->print(out);
    out << ',';
    _second->print(out);
    out << ')';
}

} // namespace Util
