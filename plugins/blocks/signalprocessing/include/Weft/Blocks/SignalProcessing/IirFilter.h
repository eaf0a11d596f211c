// An IIR filter with given coefficients over matrices, every element a
// channel of its own: y[t] = sum of X[nX-1-i] x[t-i] / gain plus the sum over
// j = 1 .. nY of Y[nY-j] y[t-j]. A (re)start fills the histories with the
// first input or with a fixed value, as a constant signal would leave them.
#pragma once

#include "Weft/Blocks/SignalProcessing/IirRecurrence.h"
#include "Weft/Core/CvxMatrixXd.h"

#include <vector>

namespace Weft
{
namespace Blocks
{

class IirFilter
{
public:
    IirFilter();

    // Each marks the histories for refilling at the next step.
    void setGain(double gain);
    // Rows of one row and at least one column.
    void setXCoefficients(const CvxMatrixXd& row);
    void setYCoefficients(const CvxMatrixXd& row);
    void markDirty() { _dirty = true; }

    // Take effect at the next refill.
    void setFirstValueInit(bool firstValueInit) { _firstValueInit = firstValueInit; }
    void setInitValue(double initValue) { _initValue = initValue; }

    // One step; refills first when marked or when the input's shape changed.
    const CvxMatrixXd& filter(const CvxMatrixXd& input);
    const CvxMatrixXd& getOutput() const { return _recurrence.output(); }

private:
    void refill(const CvxMatrixXd& input);

    bool _firstValueInit = true;
    double _initValue = 0.0;
    double _gain = 1.0;
    std::vector<double> _x;
    // Y, then one unused entry: the recurrence weighs nY of nY + 1 outputs.
    std::vector<double> _y;
    bool _dirty = true;
    IirRecurrence _recurrence;
    // The values a refill writes, kept to spare allocations.
    CvxMatrixXd _fillInput;
    CvxMatrixXd _fillOutput;
};

} // namespace Blocks
} // namespace Weft
