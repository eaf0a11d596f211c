// Nodes that call a named function object on their evaluated arguments. Each
// node owns a copy of the function it was given.
#pragma once

#include "Util/MathExpression.h"
#include "Util/MathFunction.h"

#include <memory>

namespace Util
{

class DynamicUnaryExpression : public MathExpression
{
public:
    DynamicUnaryExpression(const UnaryMathFunction* function, const Ptr& argument,
                           const std::string& name);
    ~DynamicUnaryExpression() override;

    using MathExpression::evaluate;
    double evaluate(const ParamCollection& params) const override;
    void collectParams(std::set<std::string>& names) const override;
    void print(std::ostream& out) const override;

private:
    // Declared first so that it is deleted after the argument is released.
    const std::unique_ptr<UnaryMathFunction> _function;
    const Ptr _argument;
    const std::string _name;
};

class DynamicBinaryExpression : public MathExpression
{
public:
    DynamicBinaryExpression(const BinaryMathFunction* function, const Ptr& first, const Ptr& second,
                            const std::string& name);
    ~DynamicBinaryExpression() override;

    using MathExpression::evaluate;
    double evaluate(const ParamCollection& params) const override;
    void collectParams(std::set<std::string>& names) const override;
    void print(std::ostream& out) const override;

private:
    const std::unique_ptr<BinaryMathFunction> _function;
    const Ptr _first;
    const Ptr _second;
    const std::string _name;
};

} // namespace Util
