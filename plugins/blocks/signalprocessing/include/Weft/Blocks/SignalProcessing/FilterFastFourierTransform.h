// The transform and the amplitude spectrum of each column of its input, over
// the even number of rows. While "Pause" is true it neither takes nor sends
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

class FilterFastFourierTransform : public Core::Filter
{
public:
    explicit FilterFastFourierTransform(const std::string& name);

    WEFT_BLOCK_TYPE(FilterFastFourierTransform)
    void processData() override;

private:
    Core::ValueProperty<bool> _pause;
    // Its pending value is the work matrix.
    Core::OutputPin<CvxMatrixXd> _fftOut;
    Core::OutputPin<CvxMatrixXd> _powerSpectrum;
    Core::InputPin<CvxMatrixXd> _in;
    ColumnFft _fft;
};

} // namespace Blocks
} // namespace Weft
