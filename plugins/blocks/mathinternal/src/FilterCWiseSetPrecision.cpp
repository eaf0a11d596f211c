/*
 * Rounds by multiplying with a factor, rounding to a whole number and dividing again, then tests
 * the truncated result against two integer limits. Property callbacks compute the factor and
 * limits; a pass only reads them. The three outputs get the input's shape and time stamp.
 */
#include "MathInternal/FilterCWiseSetPrecision.h"

#include "MathInternal/FixedPoint.h"

#include <cmath>

using Weft::Core::AbstractProperty;

namespace
{

void setIntRange(const Weft::Core::RangeProperty<int>& property, int minimum, int maximum,
                 int value)
{
    property.setMinimum(minimum);
    property.setMaximum(maximum);
    property.setStep(1);
    property.set(value);
}

} // namespace

FilterCWiseSetPrecision::FilterCWiseSetPrecision(const std::string& name)
    : Filter(name, true), _in("in", this), _precised("Precised", this),
      _intOverflow("IntOverflow", this), _uintOverflow("UIntOverflow", this),
      _signedSize("SignedIntMaxBinarySize", &properties()),
      _unsignedSize("UnsignedIntMaxBinarySize", &properties()),
      _floatMode("FloatMode", &properties()), _floatPrecision("FloatPrecision", &properties())
{
    setIntRange(_signedSize, 1, 32, 32);
    setIntRange(_unsignedSize, 0, 32, 32);
    addDecimalBinaryChoices(_floatMode);
    _floatMode.set(0);
    setIntRange(_floatPrecision, 0, 1000000000, 6);
    // After the defaults, so that constructing runs no callback.
    using Self = FilterCWiseSetPrecision;
    // The member initialisers already hold what these callbacks would compute for the defaults:
    // 2^31 - 1, 2^32 - 1 and 10^6. Changing a default means changing its initialiser too.
    _signedSize.setCallback(AbstractProperty::ChangeCallback(this, &Self::updateSignedIntMax));
    _unsignedSize.setCallback(AbstractProperty::ChangeCallback(this, &Self::updateUnsignedIntMax));
    _floatMode.setCallback(AbstractProperty::ChangeCallback(this, &Self::updateFactor));
    _floatPrecision.setCallback(AbstractProperty::ChangeCallback(this, &Self::updateFactor));
}

FilterCWiseSetPrecision::~FilterCWiseSetPrecision() = default;

void FilterCWiseSetPrecision::updateSignedIntMax()
{
    // A width of 8 gives 2^7 - 1 = 127, a width of 1 gives 0.
    _signedIntMax = static_cast<std::int32_t>((std::int64_t(1) << (_signedSize.get() - 1)) - 1);
}

void FilterCWiseSetPrecision::updateUnsignedIntMax()
{
    // Shifting in 64 bits keeps a width of 32 defined, giving 4294967295; width 0 gives a limit of
    // 0.
    _unsignedIntMax = static_cast<std::uint32_t>((std::uint64_t(1) << _unsignedSize.get()) - 1);
}

void FilterCWiseSetPrecision::updateFactor()
{
    const bool decimal = _floatMode.get() == 0;
    const int precision = _floatPrecision.get();
    _factor = decimal ? powerBySquaring(10.0, precision) : std::ldexp(1.0, precision);
}

void FilterCWiseSetPrecision::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& in = _in.data(true);
    if (in.size() < 1)
        return;
    const double factor = _factor;
    CvxMatrixXd& precised = _precised.data();
    precised.resize(in.rows(), in.cols());
    CvxMatrixXd& intOverflow = _intOverflow.data();
    intOverflow.resize(in.rows(), in.cols());
    CvxMatrixXd& uintOverflow = _uintOverflow.data();
    uintOverflow.resize(in.rows(), in.cols());
    const double signedMax = _signedIntMax;
    const double unsignedMax = _unsignedIntMax;
    for (Eigen::Index i = 0; i < in.size(); ++i)
    {
        // With two decimal digits the factor is 100, so 3.14159 becomes 314 and then 3.14.
        const double p = cvx_round(in.data()[i] * factor) / factor;
        const double t = std::trunc(p);
        const bool nan = std::isnan(p);
        precised.data()[i] = p;
        // NaN makes both comparisons false, hence its own test. At 8 bits 127.9 truncates to 127
        // and fits, while -129 is below -128 and is flagged.
        intOverflow.data()[i] = (nan || t > signedMax || t < -signedMax - 1.0) ? 1.0 : 0.0;
        // A rounded value of -0.4 truncates to -0.0, which is not below zero, so it counts as
        // fitting.
        uintOverflow.data()[i] = (nan || t < 0.0 || t > unsignedMax) ? 1.0 : 0.0;
    }
    const double time = _in.getWhen();
    _precised.flush(time);
    _intOverflow.flush(time);
    _uintOverflow.flush(time);
}
