// Functions that expression calls may name. The parser's function tables are
// empty, so no implementation exists; the call nodes only need this interface.
#pragma once

namespace Util
{

class UnaryMathFunction
{
public:
    virtual ~UnaryMathFunction() = default;
    virtual UnaryMathFunction* clone() const = 0;
    virtual double call(double x) const = 0;
};

class BinaryMathFunction
{
public:
    virtual ~BinaryMathFunction() = default;
    virtual BinaryMathFunction* clone() const = 0;
    virtual double call(double x, double y) const = 0;
};

} // namespace Util
