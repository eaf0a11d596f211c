// The attitude problem of the generation 8 AGM block: the AGM model with the
// gravity reference kept as given, a field reference that the model input
// may correct for one call (u[2][0] exactly 1.0, correction in u[3..5][0]),
// and the locked-mode and innovation tuning of that block.
#pragma once

#include "Orientation/AgmProblemBase.h"

class ProblemAGM_v8 : public AgmProblemBase
{
public:
    int measure(double* x, int order, double* yPred, double** H, double** G, int inputRows,
                double** u) override;
    bool loadSettings(const std::string& source, bool isFile) override;

    double getLockedModeDelay() const { return _lockedModeDelay; }
    double getNormeInnovationThreshold() const { return _normeInnovationThreshold; }
    double getSinAlphaAngle() const;
    // In radians; the file gives degrees.
    double getLockedModeAngleThreshold() const;

private:
    double _lockedModeAngleThreshold = 0.0;
    double _alphaAngle = 0.0;
    double _lockedModeDelay = 0.0;
    double _normeInnovationThreshold = 0.0;
};
