/*
 * Holds a heading angle, set from an input pin or through its property, and keeps it within one
 * turn of the chosen unit. The angle has a validator that refuses numbers that are not finite and
 * a callback that wraps the rest. A change of unit converts the stored angle, so getHeadingDegrees
 * still gives the same direction.
 */
#include "Bench/CompassPanel.h"

#include "Bench/CompassGraphicPanelView.h"

#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>

#include <cmath>

namespace Bench
{

namespace
{

const double DegreesPerRadian = 57.29577951308232;
const double RadiansPerDegree = 0.017453292519943295;
const double TurnInRadians = 6.283185307179586;

using Callback = Weft::Core::AbstractProperty::ChangeCallback;

} // namespace

bool CompassPanel::_bWrapping = false;

CompassPanel::CompassPanel(const std::string& name) : TimerPanelBase(name, 50)
{
    _unitAngle.addChoice("Degree");
    _unitAngle.addChoice("Radian");
    _angle.setSerializable(false);
    _input.setIsBlocking(false);
    // Both defaults are set before their callbacks, so they start neither a conversion nor a wrap.
    _unitAngle.set(Degree);
    _unitAngle.setCallback(Callback(this, &CompassPanel::onUnitAngleChanged));
    _angle.set(0.0);
    _angle.setValidator(
        Weft::Core::ValueProperty<double>::Validator(this, &CompassPanel::validateAngle));
    _angle.setCallback(Callback(this, &CompassPanel::onAngleChanged));
}

CompassPanel::~CompassPanel() = default;

void CompassPanel::processData()
{
    if (!_input.updateData())
        return;
    const CvxMatrixXd value = _input.data(true);
    // A heading that is no number would hide the needle: the last one stays.
    if (value.rows() < 1 || value.cols() < 1 || !std::isfinite(value(0, 0)))
        return;
    _angle.set(value(0, 0));
    updateViews(1);
}

GraphicPanelView* CompassPanel::createGraphicView()
{
    return new CompassGraphicPanelView(this, nullptr);
}

double CompassPanel::getHeadingDegrees() const
{
    const double angle = _angle.get();
    return _unitAngle.get() == Radian ? angle * DegreesPerRadian : angle;
}

void CompassPanel::onUnitAngleChanged()
{
    // The callback also runs when the same unit is set again: no conversion then.
    const AngleUnit unit = static_cast<AngleUnit>(_unitAngle.get());
    if (unit == _shownUnit)
        return;
    _shownUnit = unit;
    // The property already holds the new unit here, so the wrap in onAngleChanged uses the
    // matching turn. 90 degrees becomes about 1.5708 radians.
    if (unit == Degree)
        _angle.set(_angle.get() * DegreesPerRadian);
    else
        _angle.set(_angle.get() * RadiansPerDegree);
}

void CompassPanel::onAngleChanged()
{
    // Setting the wrapped value below calls this again; the flag ends that inner call.
    if (_bWrapping)
        return;
    _bWrapping = true;
    const double turn = _unitAngle.get() == Degree ? 360.0 : TurnInRadians;
    const double angle = _angle.get();
    // With floor, negative angles land in range too: -90 gives -90 + 360 = 270, and 450 gives 90.
    double wrapped = angle - std::floor(angle / turn) * turn;
    // A tiny negative angle rounds up to a whole turn.
    if (wrapped >= turn)
        wrapped = 0.0;
    // The flag has to fall also when set throws, or later angles would stay unwrapped.
    try
    {
        _angle.set(wrapped);
    }
    catch (...)
    {
        _bWrapping = false;
        throw;
    }
    _bWrapping = false;
    onPropertyChanged();
}

void CompassPanel::validateAngle(const double& angle)
{
    // Infinity or NaN would turn the wrapped angle into NaN.
    if (!std::isfinite(angle))
        throw Poco::InvalidArgumentException("Angle must be a finite number, not " +
                                             Poco::NumberFormatter::format(angle));
}

} // namespace Bench
