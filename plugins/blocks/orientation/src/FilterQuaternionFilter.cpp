/*
 * Smooths a stream of quaternions with a weighted window. The coefficients come from a property
 * checked by checkCoefficients(); a change is only flagged by the callback and handed to the
 * filter at the next processData(), before any input is filtered.
 */
#include "Orientation/FilterQuaternionFilter.h"

#include <Poco/Exception.h>

FilterQuaternionFilter::FilterQuaternionFilter(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this), _alphas("alphas", &properties())
{
    CvxMatrixXd& out = _out.data();
    out = CvxMatrixXd::Zero(1, 4);
    out(0) = 1.0;
    CvxMatrixXd alphas(1, 3);
    alphas << 0.25, 0.5, 0.25;
    _alphas.set(alphas);
    _alphas.setValidator(Weft::Core::ValueProperty<CvxMatrixXd>::Validator(
        &FilterQuaternionFilter::checkCoefficients));
    _alphas.setCallback(Weft::Core::AbstractProperty::ChangeCallback(
        this, &FilterQuaternionFilter::onAlphasChanged));
}

FilterQuaternionFilter::~FilterQuaternionFilter() = default;

void FilterQuaternionFilter::checkCoefficients(const CvxMatrixXd& alphas)
{
    // Sets of 3 or 5 coefficients pass; 1 is too short and 4 is even, so it has no middle
    // coefficient.
    if (alphas.size() < 3)
        throw Poco::DataFormatException("Need at least 3 coefficients");
    if (alphas.size() % 2 == 0)
        throw Poco::DataFormatException("Need an odd number of coefficients");
}

void FilterQuaternionFilter::onAlphasChanged()
{
    _alphasChanged = true;
}

void FilterQuaternionFilter::processData()
{
    // The flag is cleared before the property is read, so a change made during the read raises it
    // again and is picked up by the next call.
    if (_alphasChanged.exchange(false))
    {
        // Row-major storage: the elements row by row.
        const CvxMatrixXd alphas = _alphas.get();
        _filter.setCoefficients(static_cast<unsigned>(alphas.size()), alphas.data());
    }
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& in = _in.data(true);
    if (in.size() != 4)
        return;
    // A zero quaternion has no inverse: in the window it would make every
    // output NaN for as long as it stays there.
    if (in.squaredNorm() == 0.0)
        return;
    CvxMatrixXd& out = _out.data();
    _filter.filter(in.data(), out.data());
    _out.flush(when);
}
