// The pass of the window blocks: multiplies a row or column vector of at
// least two elements by a symmetric window of its length. Each window gives
// its type name and its coefficient formula.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

namespace Weft
{
namespace Blocks
{

class BlockWindowBase : public Core::Filter
{
public:
    explicit BlockWindowBase(const std::string& name);

    void processData() override;
    const char* getType() const override = 0;
    // The coefficient at index for the angle step 2 pi / (length - 1).
    virtual double windowCoefficient(int index, double angleStep) const = 0;

private:
    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _output;
};

} // namespace Blocks
} // namespace Weft
