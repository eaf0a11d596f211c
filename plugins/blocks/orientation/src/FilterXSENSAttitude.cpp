/*
 * Turns incoming 3x3 attitude matrices into attitudes relative to a chosen reference. Each
 * accepted sample is converted into _converted, may become the reference, and then goes through
 * _computer to the output. A change of the Reference property only raises a flag, which the next
 * accepted sample acts on.
 */
#include "Orientation/FilterXSENSAttitude.h"

using Weft::Core::AbstractProperty;

FilterXSENSAttitude::FilterXSENSAttitude(const std::string& name)
    : Filter(name, true), _in("attitude xsens", this), _out("attitude", this),
      _reference("Reference", &properties())
{
    _reference.setCallback(
        AbstractProperty::ChangeCallback(this, &FilterXSENSAttitude::onReference));
    _out.data() = CvxMatrixXd::Identity(3, 3);
}

FilterXSENSAttitude::~FilterXSENSAttitude() = default;

void FilterXSENSAttitude::onReference()
{
    // Only marks the request: samples that are not 3x3 leave it pending until a valid one arrives.
    _takeReference = true;
}

void FilterXSENSAttitude::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& m = _in.data(true);
    if (m.rows() != 3 || m.cols() != 3)
        return;
    // diag(-1, 1, -1) m: rows 0 and 2 change sign.
    for (int c = 0; c < 3; ++c)
    {
        _converted[c] = -m(0, c);
        _converted[3 + c] = m(1, c);
        _converted[6 + c] = -m(2, c);
    }
    if (_takeReference)
    {
        _computer.setReference(_converted, true);
        _takeReference = false;
    }
    CvxMatrixXd& out = _out.data();
    out.resize(3, 3);
    _computer.compute(_converted, out.data());
    _out.flush();
}
