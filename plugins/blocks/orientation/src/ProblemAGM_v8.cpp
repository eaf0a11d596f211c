/*
 * Does similar work to ProblemAGM, with a reference kept in its given sign and an optional shift
 * of its second half taken from the inputs u. A call of measure with order 0 must come before a
 * prediction. The angle settings are held in degrees and converted by their getters.
 */
#include "Orientation/ProblemAGM_v8.h"

#include <cmath>

namespace
{
const double Pi = 3.141592653589793;
}

int ProblemAGM_v8::measure(double* x, int order, double* yPred, double** H, double**, int,
                           double** u)
{
    if (order == 0)
    {
        for (int i = 0; i < 6; ++i)
            _reference[i] = x[i];
        return 0;
    }
    if (order < 0)
        return 0;
    // A copy takes the shift, so the stored reference stays as set and shifts don't add up from
    // call to call.
    double field[3] = {_reference[3], _reference[4], _reference[5]};
    if (u[2][0] == 1.0)
        for (int i = 0; i < 3; ++i)
            field[i] += u[3 + i][0];
    AgmModel::predict(x, _reference, field, yPred, order >= 2 ? H : nullptr);
    return 0;
}

bool ProblemAGM_v8::loadSettings(const std::string& source, bool isFile)
{
    IniFile reader;
    if (!AgmModel::open(reader, source, isFile))
        return false;
    _matrices = AgmModel::readNoiseMatrices(reader);
    _alphaA = reader.getDouble("Resolution", "alpha_A");
    _alphaM = reader.getDouble("Resolution", "alpha_M");
    _alphaAngle = reader.getDouble("Resolution", "alpha_Angle");
    _lockedModeAngleThreshold = reader.getDouble("Resolution", "lockedModeAngleThreshold");
    _tSetref = reader.getDouble("Resolution", "T_setref");
    _tA = reader.getDouble("Resolution", "T_A");
    _tM = reader.getDouble("Resolution", "T_M");
    _lockedModeDelay = reader.getDouble("Resolution", "lockedModeDelay");
    _normeInnovationThreshold = reader.getDouble("Resolution", "normeInnovationThreshold");
    _qCoeff = reader.getDouble("Resolution", "QCoeff");
    return true;
}

double ProblemAGM_v8::getSinAlphaAngle() const
{
    // An alpha_Angle of 30 gives 30 * Pi / 180 = 0.5236 and a sine of 0.5.
    return std::sin(_alphaAngle * Pi / 180);
}

double ProblemAGM_v8::getLockedModeAngleThreshold() const
{
    return _lockedModeAngleThreshold * Pi / 180;
}
