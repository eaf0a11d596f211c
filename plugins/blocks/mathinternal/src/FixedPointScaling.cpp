/*
 * Multiplies each element by a factor derived from Mode and Shift: the power itself toward fixed
 * point, its inverse on the way back. Property changes call updateFactor, and compute only reads
 * the stored factor. The two derived blocks differ just in the direction flag.
 */
#include "MathInternal/FixedPointScaling.h"

#include "MathInternal/FixedPoint.h"
#include "MathInternal/IntegerConversion.h"

#include <cmath>

using Weft::Core::AbstractProperty;

FixedPointScaling::FixedPointScaling(const std::string& name, bool toFixed)
    : UnaryMatrixBlock(name, "in", "out"), _toFixed(toFixed), _mode("Mode", &properties()),
      _shift("Shift", &properties())
{
    addDecimalBinaryChoices(_mode);
    _mode.set(0);
    _shift.setMinimum(0);
    _shift.setMaximum(1000000000);
    _shift.setStep(1);
    _shift.set(0);
    // After the defaults, so that constructing runs no callback.
    _mode.setCallback(AbstractProperty::ChangeCallback(this, &FixedPointScaling::updateFactor));
    _shift.setCallback(AbstractProperty::ChangeCallback(this, &FixedPointScaling::updateFactor));
}

FixedPointScaling::~FixedPointScaling() = default;

void FixedPointScaling::updateFactor()
{
    // Choice 0 is Decimal because addDecimalBinaryChoices adds it first. Binary with a shift of 4
    // gives 16, or 1/16 toward floating point.
    const double base = _mode.get() == 0 ? 10.0 : 2.0;
    const double power = std::pow(base, static_cast<double>(_shift.get()));
    _factor = _toFixed ? power : 1.0 / power;
}

void FixedPointScaling::compute(const CvxMatrixXd& input, Weft::Blocks::MatrixOutput& output)
{
    const double factor = _factor;
    // Rounding comes before the cut to 32 bits: 0.1 times 16 is 1.6 and gives 2, where cutting
    // alone would give 1.
    if (_toFixed)
        output.setData(input.unaryExpr(
            [factor](double x) { return double(cvx_truncate_int32(cvx_round(x * factor))); }));
    else
        output.setData(input * factor);
}

FilterCWiseToFixedPoint::FilterCWiseToFixedPoint(const std::string& name)
    : FixedPointScaling(name, true)
{
}

FilterCWiseToFixedPoint::~FilterCWiseToFixedPoint() = default;

FilterCWiseToFloatingPoint::FilterCWiseToFloatingPoint(const std::string& name)
    : FixedPointScaling(name, false)
{
}

FilterCWiseToFloatingPoint::~FilterCWiseToFloatingPoint() = default;
