/*
 * Makes angles continuous from sample to sample: each input coefficient goes through
 * wrapAngleNear() with the previous output of the same coefficient, and the result is both sent
 * and kept for the next sample.
 */
#include "Orientation/FilterCumulAngles.h"

#include "Orientation/RotationFunctions.h"

FilterCumulAngles::FilterCumulAngles(const std::string& name)
    : Filter(name, true), _in("in", this), _reset("reset", this), _out("out", this),
      _resetCommand("reset", &properties())
{
    _reset.setIsBlocking(false);
    _resetCommand.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &FilterCumulAngles::onReset));
}

FilterCumulAngles::~FilterCumulAngles() = default;

void FilterCumulAngles::onReset()
{
    _resetPending = true;
}

void FilterCumulAngles::processData()
{
    if (_reset.updateData())
    {
        const CvxMatrixXd& r = _reset.data(true);
        // NaN counts as a request.
        if (r.size() >= 1 && !(r(0) == 0.0))
            _resetPending = true;
    }
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& in = _in.data(true);
    // resize() leaves the new coefficients undefined, so a change of shape also forces the zeroing
    // below.
    if (in.rows() != _previous.rows() || in.cols() != _previous.cols())
    {
        _previous.resize(in.rows(), in.cols());
        _resetPending = true;
    }
    // A request waits here until an input arrives; that input is then wrapped relative to zero.
    if (_resetPending.exchange(false))
        _previous.setZero();
    for (Eigen::Index i = 0; i < in.size(); ++i)
        _previous.data()[i] = wrapAngleNear(in.data()[i], _previous.data()[i]);
    _out.data() = _previous;
    _out.flush(when);
}
