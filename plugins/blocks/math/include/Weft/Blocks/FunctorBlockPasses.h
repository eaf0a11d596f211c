// The passes of the functor block templates, compiled once: each class owns
// its matrix pins, takes the input values, leaves the work on them to the
// template's compute() and flushes the output with the first input's time.
// An empty input, or an input the pass cannot use, is consumed silently.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

namespace Weft
{
namespace Blocks
{

using MatrixInput = Core::InputPin<CvxMatrixXd>;
using MatrixOutput = Core::OutputPin<CvxMatrixXd>;

// One input taken with updateData, one output.
class UnaryMatrixBlock : public Core::Filter
{
public:
    enum class Accepts
    {
        AnyShape,
        SquareOnly,
    };

    void processData() final;

protected:
    UnaryMatrixBlock(const std::string& name, const std::string& input, const std::string& output,
                     Accepts accepts = Accepts::AnyShape);

    // Writes the result into output; input is never empty.
    virtual void compute(const CvxMatrixXd& input, MatrixOutput& output) = 0;

    MatrixInput _input;
    MatrixOutput _output;

private:
    Accepts _accepts;
};

// Inputs A and B taken with updateData: A's value stays in hand until B
// delivers one, and the pair is combined in that pass.
class PairedMatrixBlock : public Core::Filter
{
public:
    void processData() final;

protected:
    PairedMatrixBlock(const std::string& name, const std::string& inputA, const std::string& inputB,
                      const std::string& output);

    // Neither a nor b is empty.
    virtual void compute(const CvxMatrixXd& a, const CvxMatrixXd& b, MatrixOutput& output) = 0;

    // The top-left part that a and b share.
    static Eigen::Index overlapRows(const CvxMatrixXd& a, const CvxMatrixXd& b);
    static Eigen::Index overlapCols(const CvxMatrixXd& a, const CvxMatrixXd& b);

    MatrixInput _inputA;
    MatrixInput _inputB;
    MatrixOutput _output;
};

// An input and a parameter, each taken with forceUpdateNewData: they are
// combined only in a pass in which both deliver a new value. Only the
// parameter's first element counts.
class ParameterMatrixBlock : public Core::Filter
{
public:
    void processData() final;

protected:
    ParameterMatrixBlock(const std::string& name, const std::string& input,
                         const std::string& parameter, const std::string& output);

    // input is not empty.
    virtual void compute(const CvxMatrixXd& input, double parameter, MatrixOutput& output) = 0;

    MatrixInput _input;
    MatrixInput _parameter;
    MatrixOutput _output;
};

} // namespace Blocks
} // namespace Weft
