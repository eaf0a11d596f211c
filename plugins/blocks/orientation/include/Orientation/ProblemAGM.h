// The attitude problem of the AGM fusion blocks up to generation 7: a unit
// quaternion turned by the gyrometer, corrected by gravity and the magnetic
// field predicted from a reference. The model input u holds dt in u[0][0]
// and the rates in u[1][0..2].
#pragma once

#include "Orientation/AgmProblemBase.h"

class ProblemAGM : public AgmProblemBase
{
public:
    // Order 0 stores the reference with the gravity part negated: the blocks
    // hand over the mean accelerometer reading's opposite.
    int measure(double* x, int order, double* yPred, double** H, double** G, int inputRows,
                double** u) override;
    bool loadSettings(const std::string& source, bool isFile) override;

    double getAlphaC() const { return _alphaC; }

private:
    double _alphaC = 0.0;
};
