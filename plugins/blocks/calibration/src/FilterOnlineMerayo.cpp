/*
 * Keeps a calibration up to date as batches of samples arrive. An update notes a reset request,
 * takes initial values, then adds the samples, solves and sends the diagnostic. Results gather in
 * the pending members and reach the output pins through pushAll, which runs when ForceFlush is on
 * or a flush was requested. A successful solve requests one itself.
 */
#include "Weft/Blocks/Calibration/FilterOnlineMerayo.h"

#include "Weft/Blocks/PropertyRange.h"

namespace Weft
{
namespace Blocks
{

namespace
{

// Stands for a model's initial outputs, and for the code after an initial value.
const double Initialised = 15;

} // namespace

FilterOnlineMerayo::FilterOnlineMerayo(const std::string& name)
    : Filter(name, true), _input("in", this), _initGain("InitGain", this),
      _initOffset("InitOffset", this), _resetIn("Reset", this), _gain("Gain", this),
      _offset("Offset", this), _singularValue("SingularValue", this), _vectorP("vectorP", this),
      _corrMatrix("CorrMatrix", this), _diagnostic("Diagnostic", this),
      _forgettingFactor("ForgettingFactor", &properties()),
      _saturationMin("Saturation Min threshold", &properties()),
      _saturationMax("Saturation Max threshold", &properties()),
      _minDistance("DistanceMinTwoSuccesifPoint", &properties()),
      _forceFlush("ForceFlush", &properties()), _crossAxisCalib("CrossAxisCalib", &properties()),
      _flush("Flush", &properties()), _reset("Reset", &properties()),
      _pendingGain(CvxMatrixXd::Identity(3, 3)), _pendingOffset(CvxMatrixXd::Zero(3, 1)),
      _pendingSingularValue(CvxMatrixXd::Ones(1, 1)), _pendingVectorP(CvxMatrixXd::Ones(1, 1))
{
    setRange(_forgettingFactor, 0.0, 1.0, 1e-9, 0.001);
    setRange(_saturationMin, -1000000.0, 1000000.0, 0.1, -1000000.0);
    setRange(_saturationMax, -1000000.0, 1000000.0, 0.1, 1000000.0);
    setRange(_minDistance, 0.0, 1000.0, 0.01, 40.0);
    _forceFlush.set(true);
    _crossAxisCalib.set(true);
    _flush.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterOnlineMerayo::onFlushCommand));
    _reset.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterOnlineMerayo::onResetCommand));
    // The pins start out equal to the pending values.
    _gain.data() = _pendingGain;
    _offset.data() = _pendingOffset;
    _singularValue.data() = _pendingSingularValue;
    _vectorP.data() = _pendingVectorP;
    _diagnostic.data().setConstant(1, 1, Initialised);
}

void FilterOnlineMerayo::processData()
{
    if (_resetIn.updateData())
    {
        const CvxMatrixXd& value = _resetIn.data(true);
        // The request waits until samples arrive and update() runs; a later value other than 1
        // withdraws it.
        if (value.size() == 1)
            _resetRequested = value(0, 0) == 1.0;
    }
    readInitial(_initGain, _gainArmed, 3, 3, _pendingGain);
    readInitial(_initOffset, _offsetArmed, 3, 1, _pendingOffset);
    if (_input.updateData())
    {
        const CvxMatrixXd& samples = _input.data(true);
        // Leaves before the flush, so a requested flush stays pending.
        if (samples.cols() != 3)
            return;
        // Added under the settings of the previous update.
        _computer.addSamples(samples);
        update();
        pushDiagnostic(_input.getWhen());
    }
    // Reached without new samples too: with ForceFlush on, the pending values then go out again.
    if (_forceFlush.get() || _flushRequested)
    {
        pushAll();
        _flushRequested = false;
    }
}

// Takes one value, then ignores the pin until an update finds it empty, which arms it again. With
// an armed pin and values at updates 1, 2 and 4, those of 1 and 4 are used and that of 2 is read
// and dropped. A value of the wrong shape leaves the pin armed.
void FilterOnlineMerayo::readInitial(Core::InputPin<CvxMatrixXd>& pin, bool& armed,
                                     Eigen::Index rows, Eigen::Index cols, CvxMatrixXd& pending)
{
    if (!pin.updateData())
    {
        armed = true;
        return;
    }
    const CvxMatrixXd& value = pin.data(true);
    if (!armed)
        return;
    if (value.rows() == rows && value.cols() == cols)
    {
        pending = value;
        armed = false;
    }
    // If samples come in the same update, the code from solve replaces this one.
    _pendingDiagnostic = Initialised;
}

void FilterOnlineMerayo::update()
{
    // Reads and clears the request in one step, so a request made just after is kept for the next
    // update.
    if (_resetRequested.exchange(false))
        _computer.reset();
    _computer.setForgettingFactor(_forgettingFactor.get());
    _computer.setCrossAxis(_crossAxisCalib.get());
    // The maximum goes first.
    _computer.setSaturationThresholds(_saturationMax.get(), _saturationMin.get());
    _computer.setMinDistance(_minDistance.get());
    // Works on the pending members themselves, so initial values taken by readInitial are already
    // in place.
    const int code =
        _computer.solve(_pendingGain, _pendingOffset, _pendingSingularValue, _pendingVectorP);
    _pendingCorrMatrix = _computer.getCorrelationMatrix();
    _pendingDiagnostic = code;
    // With ForceFlush off, a failed solve asks for no flush and so shows only in the diagnostic.
    if (code == OnlineMerayoComputer::Success)
        _flushRequested = true;
}

// Sends the code with the time of the samples, after failed solves as well.
void FilterOnlineMerayo::pushDiagnostic(double time)
{
    _diagnostic.data().setConstant(1, 1, _pendingDiagnostic);
    _diagnostic.flush(time);
}

// The results are all assigned before the first flush, so no reader sees a new offset beside an
// old gain.
void FilterOnlineMerayo::pushAll()
{
    _offset.data() = _pendingOffset;
    _gain.data() = _pendingGain;
    _vectorP.data() = _pendingVectorP;
    _singularValue.data() = _pendingSingularValue;
    _corrMatrix.data() = _pendingCorrMatrix;
    _offset.flush();
    _gain.flush();
    _vectorP.flush();
    _singularValue.flush();
    _corrMatrix.flush();
    _diagnostic.data().setConstant(1, 1, _pendingDiagnostic);
    _diagnostic.flush();
}

} // namespace Blocks
} // namespace Weft
