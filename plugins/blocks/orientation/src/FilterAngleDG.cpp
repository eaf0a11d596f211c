/*
 * Fits an attitude to accelerometer and magnetometer vectors and sends it relative to a reference
 * matrix. Property callbacks set which angles the fit may vary and how the two sensors are
 * weighted, while a reference request is only noted and served by the next usable sample.
 */
#include "Orientation/FilterAngleDG.h"

#include "Weft/Blocks/PropertyRange.h"

namespace
{

using AngleDGCallback = Weft::Core::AbstractProperty::ChangeCallback;

} // namespace

FilterAngleDG::FilterAngleDG(const std::string& name)
    : Filter(name, true), _acc("3a", this), _mag("3m", this), _angle("angle", this),
      _yaw("Yaw", &properties()), _pitch("Pitch", &properties()), _roll("Roll", &properties()),
      _coefAcc("Coef 3a", &properties()), _coefMag("Coef 3m", &properties()),
      _reference("Reference", &properties()), _coefficients(_coefAcc, _coefMag)
{
    _angle.data() = CvxMatrixXd::Identity(3, 3);
    for (auto* axis : {&_yaw, &_pitch, &_roll})
    {
        axis->set(true);
        axis->setCallback(AngleDGCallback(this, &FilterAngleDG::onAxisChanged));
    }
    // Until a coefficient is set the fit weighs every residual by 1.
    Weft::Blocks::setRange(_coefAcc, 0.0, 1.0, 0.01, 0.5);
    Weft::Blocks::setRange(_coefMag, 0.0, 1.0, 0.01, 0.5);
    _coefAcc.setCallback(AngleDGCallback(this, &FilterAngleDG::onCoefAccChanged));
    _coefMag.setCallback(AngleDGCallback(this, &FilterAngleDG::onCoefMagChanged));
    _reference.setCallback(AngleDGCallback(this, &FilterAngleDG::onReference));
}

FilterAngleDG::~FilterAngleDG() = default;

void FilterAngleDG::onAxisChanged()
{
    _fit.setFreeAngles(_yaw.get(), _pitch.get(), _roll.get());
}

void FilterAngleDG::onCoefAccChanged()
{
    // The partner is adjusted first so that setWeights sees a pair that sums to 1. Setting Coef 3a
    // to 0.75 moves Coef 3m to 0.25, and only then are both handed over.
    _coefficients.onFirstChanged();
    _fit.setWeights(_coefAcc.get(), _coefMag.get());
}

void FilterAngleDG::onCoefMagChanged()
{
    _coefficients.onSecondChanged();
    _fit.setWeights(_coefAcc.get(), _coefMag.get());
}

void FilterAngleDG::onReference()
{
    _takeReference = true;
}

void FilterAngleDG::processData()
{
    if (!_acc.updateData() || !_mag.updateData())
        return;
    const double when = _acc.getWhen();
    const CvxMatrixXd& a = _acc.data(true);
    const CvxMatrixXd& m = _mag.data(true);
    if (a.size() != 3 || m.size() != 3)
        return;
    double r[9];
    _fit.compute(a.data(), m.data(), r);
    // Tested after the size check, so a request outlives unusable samples. The matrix just fitted
    // becomes the reference before this pass's output is computed from it.
    if (_takeReference.exchange(false))
        _relative.setReference(r, true);
    CvxMatrixXd& out = _angle.data();
    out.resize(3, 3);
    _relative.compute(r, out.data());
    _angle.flush(when);
}
