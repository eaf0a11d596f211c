// The amplitude spectrum of each column of its input, over the even number of
// rows. Starts paused: while "Pause" is true it neither takes nor sends
// anything, so the newest value waits on the input.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SignalProcessing/ColumnFft.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterFFT : public Core::Filter
{
public:
    explicit FilterFFT(const std::string& name);

    WEFT_BLOCK_TYPE(FilterFFT)
    void processData() override;

private:
    Core::ValueProperty<bool> _pause;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _in;
    CvxMatrixXd _work;
    ColumnFft _fft;
};

} // namespace Blocks
} // namespace Weft
