// Follows the periodic part of a scalar signal with a WFLC: per "Input"
// sample it sends the harmonic estimate, the residual, the frequency and the
// weights. Property changes and resets (by command or by a non-zero "Reset"
// value) apply at the start of the next pass; a new initial frequency on
// "Wf0" waits for the next reset.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SignalProcessing/WFLC.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterWFLC : public Core::Filter
{
public:
    explicit FilterWFLC(const std::string& name);

    WEFT_BLOCK_TYPE(FilterWFLC)
    void processData() override;

private:
    // Property callbacks: they run under the flow's disabler lock, so they
    // never overlap a pass, and only leave requests for it.
    void onParameterChanged() { _parametersChanged = true; }
    void onInitialFrequencyChanged();
    void onReset() { _resetRequested = true; }
    void applyRequests();

    Core::InputPin<CvxMatrixXd> _input;
    Core::InputPin<CvxMatrixXd> _wf0In;
    Core::InputPin<CvxMatrixXd> _resetIn;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::OutputPin<CvxMatrixXd> _error;
    Core::OutputPin<CvxMatrixXd> _freqWeight;
    Core::OutputPin<CvxMatrixXd> _amplWeights;
    Core::OutputPin<CvxMatrixXd> _harmonicWeights;
    Core::RangeProperty<int> _order;
    Core::RangeProperty<double> _mu;
    Core::RangeProperty<double> _mu0;
    Core::RangeProperty<double> _muB;
    Core::RangeProperty<double> _wf0;
    Core::RangeProperty<double> _w1;
    Core::RangeProperty<double> _wm1;
    Core::ValueProperty<double> _offset;
    Core::CommandProperty _reset;
    bool _resetRequested = true;
    bool _parametersChanged = true;
    double _initialFrequency;
    WFLC _wflc;
};

} // namespace Blocks
} // namespace Weft
