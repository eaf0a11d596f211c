/*
 * Supplies the measurement side of an estimation problem on top of AgmModel. A call of measure
 * with order 0 stores the reference that later calls predict from, so it has to come first;
 * loadSettings reads the noise matrices and tuning values, of which missing ones become 0.
 */
#include "Orientation/ProblemAGM.h"

int ProblemAGM::measure(double* x, int order, double* yPred, double** H, double**, int, double**)
{
    if (order == 0)
    {
        for (int i = 0; i < 3; ++i)
        {
            _reference[i] = -x[i];
            _reference[3 + i] = x[3 + i];
        }
        return 0;
    }
    if (order < 0)
        return 0;
    // Order 1 asks for the prediction alone, order 2 or more for H as well.
    AgmModel::predict(x, _reference, _reference + 3, yPred, order >= 2 ? H : nullptr);
    return 0;
}

bool ProblemAGM::loadSettings(const std::string& source, bool isFile)
{
    IniFile reader;
    if (!AgmModel::open(reader, source, isFile))
        return false;
    _matrices = AgmModel::readNoiseMatrices(reader);
    _alphaA = reader.getDouble("Resolution", "alpha_A");
    _alphaM = reader.getDouble("Resolution", "alpha_M");
    _alphaC = reader.getDouble("Resolution", "alpha_C");
    _tSetref = reader.getDouble("Resolution", "T_setref");
    _tA = reader.getDouble("Resolution", "T_A");
    _tM = reader.getDouble("Resolution", "T_M");
    _qCoeff = reader.getDouble("Resolution", "QCoeff");
    return true;
}
