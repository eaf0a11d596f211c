#include "Weft/Blocks/SignalProcessing/FilterWFLC.h"

#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Blocks/SignalProcessing/ResetInput.h"

#include <limits>

namespace Weft
{
namespace Blocks
{

namespace
{

// 2 pi / 50: a fiftieth of the sampling rate.
const double DefaultFrequency = 0.125663706144;
const double NoMaximum = std::numeric_limits<double>::max();

} // namespace

FilterWFLC::FilterWFLC(const std::string& name)
    : Filter(name, true), _input("Input", this), _wf0In("Wf0", this), _resetIn("Reset", this),
      _out("Out", this), _error("Error", this), _freqWeight("FreqWeight", this),
      _amplWeights("AmplWeights", this), _harmonicWeights("HarmonicWeights", this),
      _order("Order", &properties()), _mu("Mu", &properties()), _mu0("Mu0", &properties()),
      _muB("MuB", &properties()), _wf0("Wf0", &properties()), _w1("W1", &properties()),
      _wm1("Wm1", &properties()), _offset("Offset", &properties()), _reset("Reset", &properties()),
      _initialFrequency(DefaultFrequency),
      _wflc(1, 0.15, 0.001, 0.001, DefaultFrequency, 0.0, 0.0, 0.0)
{
    _wf0In.setIsBlocking(false);
    _resetIn.setIsBlocking(false);
    _out.data().setZero(1, 1);
    _error.data().setZero(1, 1);
    _freqWeight.data().setZero(1, 1);

    setRange(_order, 1, WFLC::MaximumOrder, 1, 1);
    setRange(_mu, 0.0, NoMaximum, 0.0, 0.15);
    setRange(_mu0, 0.0, NoMaximum, 0.0, 0.001);
    setRange(_muB, 0.0, NoMaximum, 0.0, 0.001);
    setRange(_wf0, 0.0, NoMaximum, 0.0, DefaultFrequency);
    setRange(_w1, 0.0, NoMaximum, 0.0, 0.0);
    setRange(_wm1, 0.0, NoMaximum, 0.0, 0.0);
    _offset.set(0.0);

    const Core::AbstractProperty::ChangeCallback parameterChanged(this,
                                                                  &FilterWFLC::onParameterChanged);
    for (const Core::AbstractProperty* property :
         {static_cast<Core::AbstractProperty*>(&_order), static_cast<Core::AbstractProperty*>(&_mu),
          static_cast<Core::AbstractProperty*>(&_mu0), static_cast<Core::AbstractProperty*>(&_muB),
          static_cast<Core::AbstractProperty*>(&_w1), static_cast<Core::AbstractProperty*>(&_wm1),
          static_cast<Core::AbstractProperty*>(&_offset)})
        property->setCallback(parameterChanged);
    _wf0.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterWFLC::onInitialFrequencyChanged));
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterWFLC::onReset));
}

void FilterWFLC::onInitialFrequencyChanged()
{
    _initialFrequency = _wf0.unsafeGet();
    _parametersChanged = true;
}

void FilterWFLC::applyRequests()
{
    if (takeResetRequest(_resetIn))
        _resetRequested = true;
    if (_wf0In.updateData())
    {
        const CvxMatrixXd& value = _wf0In.data(true);
        // A NaN fails both comparisons and is ignored.
        if (value.size() > 0 && value(0, 0) != _initialFrequency && value(0, 0) >= 0.0)
        {
            _initialFrequency = value(0, 0);
            _wflc.setInitialFrequency(_initialFrequency);
        }
    }
    if (_parametersChanged)
    {
        const double offset = _offset.get();
        const double wm1 = _wm1.get();
        const double w1 = _w1.get();
        const double muB = _muB.get();
        const double mu0 = _mu0.get();
        const double mu = _mu.get();
        const int order = _order.get();
        _wflc.setParameters(order, mu, mu0, muB, _initialFrequency, w1, wm1, offset);
        _parametersChanged = false;
        _resetRequested = false;
    }
    else if (_resetRequested)
    {
        _wflc.reset();
        _resetRequested = false;
    }
}

void FilterWFLC::processData()
{
    applyRequests();
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const CvxMatrixXd& value = _input.data(true);
    if (value.size() == 0)
        return;
    _wflc.update(value(0, 0));
    _out.data()(0, 0) = _wflc.getOutput();
    _error.data()(0, 0) = _wflc.getError();
    _freqWeight.data()(0, 0) = _wflc.getFrequency();
    _amplWeights.data() = _wflc.getWeights();
    _harmonicWeights.data() = _wflc.getHarmonicWeights();
    _out.flush(when);
    _error.flush(when);
    _freqWeight.flush(when);
    _amplWeights.flush(when);
    _harmonicWeights.flush(when);
}

} // namespace Blocks
} // namespace Weft
