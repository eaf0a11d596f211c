// The running ellipsoid fit of the online calibration: every accepted sample
// updates a correlation matrix of quadric terms, and a solve takes its right
// singular vector of the smallest singular value as the quadric, turned into
// an upper-triangular gain and an offset that map it onto the unit sphere.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

namespace Weft
{
namespace Blocks
{

class OnlineMerayoComputer
{
public:
    enum Code
    {
        Success = 1,
        BadWidth = 3,
        BadHeight = 4,
        Failed = 5,
    };

    OnlineMerayoComputer();

    void reset();
    // Both reset, but only on a change.
    void setForgettingFactor(double factor);
    void setCrossAxis(bool crossAxis);
    void setSaturationThresholds(double maximum, double minimum);
    void setMinDistance(double distance);

    // N x 3 samples; false, changing nothing, for no rows or another width.
    bool addSamples(const CvxMatrixXd& samples);

    // correlation, when given, replaces the matrix first. On Failed the
    // singular values and the vector may already be written, and after a
    // non-finite result the gain and the offset too.
    int solve(CvxMatrixXd& gain, CvxMatrixXd& offset, CvxMatrixXd& singularValues,
              CvxMatrixXd& vectorP, const CvxMatrixXd* correlation = nullptr);

    CvxMatrixXd getCorrelationMatrix() const { return _p; }

private:
    Eigen::Index termCount() const { return _crossAxis ? 10 : 7; }
    void addSample(double x, double y, double z);

    bool _crossAxis = true;
    double _saturationMax = 1e9;
    double _saturationMin = -1e9;
    double _forgettingFactor = 0;
    double _minDistance = 0.1;
    double _minDeterminant = 0;
    double _lastDeterminant = 0;
    int _count = 0;
    CvxMatrixXd _p;
    Eigen::RowVector3d _lastPoint = Eigen::RowVector3d::Zero();
};

} // namespace Blocks
} // namespace Weft
