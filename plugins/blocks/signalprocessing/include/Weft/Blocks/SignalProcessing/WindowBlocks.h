// The symmetric Blackman, Hamming and Hanning windows.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SignalProcessing/BlockWindowBase.h"

namespace Weft
{
namespace Blocks
{

// The three classes differ only in windowCoefficient; handling of input and output is left to
// BlockWindowBase. The function is const and gets the index and angle step as arguments, so a
// coefficient need not depend on earlier calls.
class FilterBlackmanWindow : public BlockWindowBase
{
public:
    explicit FilterBlackmanWindow(const std::string& name);
    ~FilterBlackmanWindow() override;

    // The argument repeats the class name, so a class copied from this one must change it too.
    WEFT_BLOCK_TYPE(FilterBlackmanWindow)
    double windowCoefficient(int index, double angleStep) const override;
};

class FilterHammingWindow : public BlockWindowBase
{
public:
    explicit FilterHammingWindow(const std::string& name);
    ~FilterHammingWindow() override;

    WEFT_BLOCK_TYPE(FilterHammingWindow)
    double windowCoefficient(int index, double angleStep) const override;
};

class FilterHanningWindow : public BlockWindowBase
{
public:
    explicit FilterHanningWindow(const std::string& name);
    ~FilterHanningWindow() override;

    WEFT_BLOCK_TYPE(FilterHanningWindow)
    double windowCoefficient(int index, double angleStep) const override;
};

} // namespace Blocks
} // namespace Weft
