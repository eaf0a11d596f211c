/*
 * Turns a relative attitude into an absolute one by multiplying it from the left by a matrix
 * computed from accelerometer and magnetometer. The relative input drives the output and gives it
 * its time.
 */
#include "Orientation/FilterAbsoluteAttitude.h"

#include "Orientation/RotationFunctions.h"

FilterAbsoluteAttitude::FilterAbsoluteAttitude(const std::string& name)
    : Filter(name, true), _acc("3a", this), _mag("3m", this), _relative("rel", this),
      _absolute("abs", this)
{
    _absolute.data() = CvxMatrixXd::Zero(3, 3);
}

FilterAbsoluteAttitude::~FilterAbsoluteAttitude() = default;

void FilterAbsoluteAttitude::processData()
{
    if (!_relative.updateData())
        return;
    const double when = _relative.getWhen();
    // Nine elements in any shape are read row-major as 3x3.
    const CvxMatrixXd& relative = _relative.data(true);
    if (relative.size() != 9)
        return;
    bool newAcc = false, newMag = false;
    // The matrix is renewed only when both sensors have new values in the same pass; otherwise the
    // last one in _earth goes on being used.
    if (_acc.forceUpdateData(newAcc) && _mag.forceUpdateData(newMag) && newAcc && newMag)
    {
        const CvxMatrixXd& a = _acc.data(false);
        const CvxMatrixXd& m = _mag.data(false);
        if (a.size() == 3 && m.size() == 3)
            _computer.computeTriad(a.data(), m.data(), _earth);
    }
    CvxMatrixXd& out = _absolute.data();
    out.resize(3, 3);
    multiply3x3(_earth, relative.data(), out.data());
    _absolute.flush(when);
}
