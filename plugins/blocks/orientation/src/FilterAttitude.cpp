/*
 * Computes an attitude from accelerometer and magnetometer in one of several modes. The static
 * modes build a full rotation from both vectors and send it relative to a stored matrix; the
 * dynamic modes derive one angle from the field within a plane and turn it into a rotation about a
 * fixed axis. The two kinds keep separate references, and a reference request is spent on
 * whichever kind next handles a usable sample.
 */
#include "Orientation/FilterAttitude.h"

#include "Orientation/RotationFunctions.h"
#include "Weft/Blocks/PropertyRange.h"

namespace
{

using AttitudeCallback = Weft::Core::AbstractProperty::ChangeCallback;

enum AttitudeMode : unsigned
{
    StaticMode,
    DynamicYaw,
    DynamicPitch,
    DynamicRoll,
    DynamicHorizontal,
    StaticWithCoef
};

// Same order as AttitudeMode, because the index of a choice is compared with the enum values.
const char* const AttitudeModeNames[] = {"static",       "dynamic yaw",        "dynamic pitch",
                                         "dynamic roll", "dynamic horizontal", "static with coef"};

} // namespace

FilterAttitude::FilterAttitude(const std::string& name)
    : Filter(name, true), _acc("3a", this), _mag("3m", this), _attitude("attitude", this),
      _mode("Mode", &properties()), _coefAcc("Coef 3a", &properties()),
      _coefMag("Coef 3m", &properties()), _reference("Reference", &properties()),
      _coefficients(_coefAcc, _coefMag)
{
    _attitude.data() = CvxMatrixXd::Identity(3, 3);
    for (const char* mode : AttitudeModeNames)
        _mode.addChoice(mode);
    _mode.set(StaticMode);
    Weft::Blocks::setRange(_coefAcc, 0.0, 1.0, 0.01, 0.0);
    Weft::Blocks::setRange(_coefMag, 0.0, 1.0, 0.01, 1.0);
    // Held at 0 and 1 until onModeChanged unlocks them; locked by hand here since the mode's
    // callback is not attached yet.
    _coefAcc.setWritable(false);
    _coefMag.setWritable(false);
    _mode.setCallback(AttitudeCallback(this, &FilterAttitude::onModeChanged));
    _coefAcc.setCallback(AttitudeCallback(this, &FilterAttitude::onCoefAccChanged));
    _coefMag.setCallback(AttitudeCallback(this, &FilterAttitude::onCoefMagChanged));
    _reference.setCallback(AttitudeCallback(this, &FilterAttitude::onReference));
}

FilterAttitude::~FilterAttitude() = default;

void FilterAttitude::onModeChanged()
{
    const bool withCoef = _mode.get() == StaticWithCoef;
    _coefAcc.setWritable(withCoef);
    _coefMag.setWritable(withCoef);
}

void FilterAttitude::onCoefAccChanged()
{
    _coefficients.onFirstChanged();
}

void FilterAttitude::onCoefMagChanged()
{
    _coefficients.onSecondChanged();
}

void FilterAttitude::onReference()
{
    _takeReference = true;
}

bool FilterAttitude::computeDynamic(unsigned mode, const double* a, const double* m, double* out)
{
    // Per dynamic mode: the plane normal, and the two field components that
    // must not both be 0.
    static const double Axes[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    static const int Checked[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    const double* normal = Axes[0];
    if (mode != DynamicHorizontal)
    {
        const unsigned i = mode - DynamicYaw;
        // A field wholly along the axis has no angle in the plane. Leaving before the exchange
        // below keeps a pending reference request for a later sample.
        if (m[Checked[i][0]] == 0.0 && m[Checked[i][1]] == 0.0)
            return false;
        normal = Axes[i];
    }
    // In horizontal mode the measured acceleration is the plane's normal, while the rotation sent
    // is still about z.
    if (_takeReference.exchange(false))
        _plane.setPlane(mode == DynamicHorizontal ? a : normal, m);
    // For dynamic yaw with reference field (1,0,0), a field of (0,1,0) gives -pi/2 about z.
    const double angleAxis[4] = {_plane.angle(m), normal[0], normal[1], normal[2]};
    axisAngleToRotationMatrix(angleAxis, out);
    return true;
}

void FilterAttitude::processData()
{
    if (!_acc.updateData() || !_mag.updateData())
        return;
    const double when = _acc.getWhen();
    const CvxMatrixXd& a = _acc.data(true);
    const CvxMatrixXd& m = _mag.data(true);
    if (a.size() != 3 || m.size() != 3)
        return;
    const unsigned mode = _mode.get();
    CvxMatrixXd& out = _attitude.data();
    out.resize(3, 3);
    if (mode == StaticMode || mode == StaticWithCoef)
    {
        double r[9];
        if (mode == StaticMode)
            _absolute.computeTriad(a.data(), m.data(), r);
        else
            _absolute.computeWeighted(a.data(), m.data(), r, _coefAcc.get());
        if (_takeReference.exchange(false))
            _relative.setReference(r, true);
        _relative.compute(r, out.data());
    }
    else if (!computeDynamic(mode, a.data(), m.data(), out.data()))
        return;
    _attitude.flush(when);
}
