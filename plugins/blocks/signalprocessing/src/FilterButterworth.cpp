#include "Weft/Blocks/SignalProcessing/FilterButterworth.h"

#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Blocks/SignalProcessing/ResetInput.h"

namespace Weft
{
namespace Blocks
{

FilterButterworth::FilterButterworth(const std::string& name)
    : Filter(name, true), _out("out", this), _in("in", this), _resetIn("reset", this),
      _init("Init", &properties()), _relativeCutOff("RelativeCutOffFreq", &properties()),
      _order("Order", &properties()), _mode("Mode", &properties())
{
    setRange(_relativeCutOff, 0.0, 1.0, 1e-6, 0.05);
    setRange(_order, 0, 10, 1, 1);
    _mode.addChoice("LowPass");
    _mode.addChoice("HiPass");
    _mode.set(LowPass);
    const Core::AbstractProperty::ChangeCallback changed(this,
                                                         &FilterButterworth::onParametersChanged);
    _init.setCallback(changed);
    _relativeCutOff.setCallback(changed);
    _order.setCallback(changed);
    _mode.setCallback(changed);
    _parametersChanged = true;
    _resetIn.setIsBlocking(false);
}

void FilterButterworth::processData()
{
    if (takeResetRequest(_resetIn))
        _parametersChanged = true;
    if (_parametersChanged)
    {
        const int order = _order.get();
        const double relativeCutOff = _relativeCutOff.get();
        const bool highPass = _mode.get() == HiPass;
        _computer.setParameters(relativeCutOff, order);
        _computer.setHighPass(highPass);
        _computer.requestInit();
        _parametersChanged = false;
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
