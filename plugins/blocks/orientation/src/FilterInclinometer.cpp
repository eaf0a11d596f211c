/*
 * Turns each three-coefficient acceleration into a pitch and a roll, sent on two pins with the
 * time of the acceleration.
 */
#include "Orientation/FilterInclinometer.h"

#include "Orientation/RotationFunctions.h"

FilterInclinometer::FilterInclinometer(const std::string& name)
    : Filter(name, true), _acc("3a", this), _pitch("pitch", this), _roll("roll", this)
{
    _pitch.data() = CvxMatrixXd::Zero(1, 1);
    _roll.data() = CvxMatrixXd::Zero(1, 1);
}

FilterInclinometer::~FilterInclinometer() = default;

void FilterInclinometer::processData()
{
    if (!_acc.updateData())
        return;
    const double when = _acc.getWhen();
    const CvxMatrixXd& a = _acc.data(true);
    // A row or a column is accepted; a value of another size is consumed without output.
    if (a.size() != 3)
        return;
    inclinationFromAcceleration(a.data(), &_pitch.data()(0, 0), &_roll.data()(0, 0));
    _pitch.flush(when);
    _roll.flush(when);
}
