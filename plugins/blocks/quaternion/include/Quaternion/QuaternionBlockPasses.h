// The passes of the quaternion block templates, compiled once. Each takes its
// inputs, turns 4x1 columns into 1x4 rows, drops any other shape silently,
// leaves the arithmetic to compute() and flushes the result with the time of
// the first quaternion input.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

namespace Quaternion
{

using MatrixInput = Weft::Core::InputPin<CvxMatrixXd>;
using MatrixOutput = Weft::Core::OutputPin<CvxMatrixXd>;

// "quatIn" to "quatOut".
class UnaryQuaternionBlock : public Weft::Core::Filter
{
public:
    void processData() final;

protected:
    explicit UnaryQuaternionBlock(const std::string& name);

    // q is a 1x4 row; the result is 1x4 or empty.
    virtual CvxMatrixXd compute(const CvxMatrixXd& q) const = 0;

private:
    MatrixInput _in;
    MatrixOutput _out;
};

// Two quaternions, combined only when both bring a new value in one pass.
class PairedQuaternionBlock : public Weft::Core::Filter
{
public:
    void processData() final;

protected:
    PairedQuaternionBlock(const std::string& name, const std::string& first,
                          const std::string& second, const std::string& output);

    virtual CvxMatrixXd compute(const CvxMatrixXd& a, const CvxMatrixXd& b) const = 0;

private:
    MatrixInput _first;
    MatrixInput _second;
    MatrixOutput _out;
};

// "quatIn" and the first element of "parameter", combined only when both
// bring a new value in one pass.
class ScalarQuaternionBlock : public Weft::Core::Filter
{
public:
    void processData() final;

protected:
    explicit ScalarQuaternionBlock(const std::string& name);

    virtual CvxMatrixXd compute(const CvxMatrixXd& q, double t) const = 0;

private:
    MatrixInput _in;
    MatrixInput _parameter;
    MatrixOutput _out;
};

} // namespace Quaternion

template <class Op> class FilterQuatResQuatOpBase : public Quaternion::UnaryQuaternionBlock
{
public:
    explicit FilterQuatResQuatOpBase(const std::string& name) : UnaryQuaternionBlock(name) {}

protected:
    CvxMatrixXd compute(const CvxMatrixXd& q) const override { return Op()(q); }
};

template <class Op> class FilterQuatResQuatsOpBase : public Quaternion::PairedQuaternionBlock
{
public:
    explicit FilterQuatResQuatsOpBase(const std::string& name, const std::string& first = "quatA",
                                      const std::string& second = "quatB",
                                      const std::string& output = "quatOut")
        : PairedQuaternionBlock(name, first, second, output)
    {
    }

protected:
    CvxMatrixXd compute(const CvxMatrixXd& a, const CvxMatrixXd& b) const override
    {
        return Op()(a, b);
    }
};

template <class Op> class FilterQuatResScalarQuatOpBase : public Quaternion::ScalarQuaternionBlock
{
public:
    explicit FilterQuatResScalarQuatOpBase(const std::string& name) : ScalarQuaternionBlock(name) {}

protected:
    CvxMatrixXd compute(const CvxMatrixXd& q, double t) const override { return Op()(q, t); }
};
