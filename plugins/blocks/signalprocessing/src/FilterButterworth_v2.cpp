#include "Weft/Blocks/SignalProcessing/FilterButterworth_v2.h"

#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Blocks/SignalProcessing/ResetInput.h"

namespace Weft
{
namespace Blocks
{

FilterButterworth_v2::FilterButterworth_v2(const std::string& name)
    : Filter(name, true), _out("out", this), _in("in", this), _cutOffIn("RelativeCutOffFreq", this),
      _resetIn("reset", this), _init("Init", &properties()),
      _relativeCutOff("RelativeCutOffFreq", &properties()), _order("Order", &properties()),
      _mode("Mode", &properties()),
      _reinitOnCutOffUpdate("ReinitOnCutOffFreqUpdate", &properties()),
      _memorizeCoefficients("MemorizeCoef", &properties())
{
    setRange(_relativeCutOff, 0.0, 1.0, 1e-6, 0.05);
    setRange(_order, 0, 1, 1, 1);
    _mode.addChoice("LowPass");
    _mode.addChoice("HiPass");
    _mode.set(LowPass);
    _reinitOnCutOffUpdate.set(true);
    _memorizeCoefficients.set(false);
    const Core::AbstractProperty::ChangeCallback changed(
        this, &FilterButterworth_v2::onParametersChanged);
    _init.setCallback(changed);
    _relativeCutOff.setCallback(changed);
    _order.setCallback(changed);
    _mode.setCallback(changed);
    _parametersChanged = true;
    _resetIn.setIsBlocking(false);
}

void FilterButterworth_v2::applyParameters()
{
    const int order = _order.get();
    const double relativeCutOff = _relativeCutOff.get();
    const bool reinit = _reinitOnCutOffUpdate.get();
    const bool memorize = _memorizeCoefficients.get();
    // A new order always designs and starts again: the running state does
    // not fit another order's recursion.
    if (order != _computer.getOrder())
        _computer.setParameters(relativeCutOff, order, true, memorize);
    else if (relativeCutOff != _computer.getRelativeCutOff())
        _computer.setCutOff(relativeCutOff, reinit, memorize);
    const bool highPass = _mode.get() == HiPass;
    if (_computer.isHighPass() != highPass)
        _computer.setHighPass(highPass);
    if (reinit)
        _computer.requestInit();
}

void FilterButterworth_v2::processData()
{
    if (takeResetRequest(_resetIn))
        _parametersChanged = true;
    if (_parametersChanged)
    {
        applyParameters();
        _parametersChanged = false;
    }
    if (_cutOffIn.updateData())
    {
        const CvxMatrixXd& cutOff = _cutOffIn.data(true);
        // The property keeps its value, and comes back at the next change.
        if (cutOff.size() > 0 && cutOff(0, 0) != _computer.getRelativeCutOff())
            _computer.setCutOff(cutOff(0, 0), _reinitOnCutOffUpdate.get(),
                                _memorizeCoefficients.get());
    }
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    _computer.process(_in.data(true));
    _out.data() = _computer.getOutput();
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
