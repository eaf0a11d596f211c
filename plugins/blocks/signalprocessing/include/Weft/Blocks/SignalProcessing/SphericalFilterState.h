// The state of the spherical filtering of an accelerometer and a magnetometer
// triad: the gyrometer rate integrated into a quaternion carries each sample
// into the frame the sensor had at the last reset (the Earth frame), where a
// first-order low-pass smooths it without lagging behind rotations; the
// filtered vectors are carried back into the sensor frame. The cut-offs
// adapt to the rate and to the unsteadiness of the residuals unless given.
#pragma once

#include "Weft/Blocks/SignalProcessing/ButterworthComputer_v2.h"
#include "Weft/Core/CvxMatrixXd.h"

namespace Weft
{
namespace Blocks
{

class SphericalFilterState
{
public:
    // Where compute writes its six 1 x 3 rows.
    struct Outputs
    {
        CvxMatrixXd& bodyFilteredAcc;
        CvxMatrixXd& bodyFilteredMag;
        CvxMatrixXd& earthAcc;
        CvxMatrixXd& earthMag;
        CvxMatrixXd& earthFilteredAcc;
        CvxMatrixXd& earthFilteredMag;
    };

    SphericalFilterState();

    // A new Earth frame at the next step; the last vectors and the cut-offs
    // stay, so the smoothing goes on from them.
    void reset();
    void setDefaultPeriod(double seconds) { _defaultPeriod = seconds; }
    void setFilterGain(double gain) { _filterGain = gain; }

    // One step. g, and a and m when given, hold three elements each; a
    // negative dt means the default period; lambda -1 keeps the stored one;
    // cutOffs (two elements) replaces the adaptive cut-offs for this step.
    void compute(const CvxMatrixXd& g, const CvxMatrixXd* a, const CvxMatrixXd* m,
                 const Outputs& outputs, double dt, double lambda, bool magPerturbed,
                 const CvxMatrixXd* cutOffs);

    CvxMatrixXd getRotation() const;
    CvxMatrixXd getCutOff() const { return _cutOffs; }
    CvxMatrixXd getResidualHistory() const { return _residualHistory; }

    // The destination becomes rows [firstRow, endRow) x columns
    // [firstColumn, endColumn) of the source.
    static void extract_block(const CvxMatrixXd& source, CvxMatrixXd& destination,
                              Eigen::Index firstRow, Eigen::Index firstColumn, Eigen::Index endRow,
                              Eigen::Index endColumn);
    // A positive finite cut-off rounded to one significant digit; anything
    // else gives 0, a cut-off that holds the filter.
    static double reduceToOneDigit(double cutOff);

private:
    CvxMatrixXd gyroIncrement(const CvxMatrixXd& g, double dt) const;
    void adaptCutOffs(const CvxMatrixXd& g);
    // One Earth-frame filter step: row 1 of filtered takes the filter's
    // output for row 0 of earth (or row 0 when held), then row 0 takes row 1.
    static void filterStep(ButterworthComputer_v2& filter, const CvxMatrixXd& earth,
                           CvxMatrixXd& filtered, bool hold);

    CvxMatrixXd _earthAcc;
    CvxMatrixXd _bodyFilteredAcc;
    CvxMatrixXd _earthFilteredAcc;
    CvxMatrixXd _lastAcc;
    CvxMatrixXd _earthMag;
    CvxMatrixXd _bodyFilteredMag;
    CvxMatrixXd _earthFilteredMag;
    CvxMatrixXd _lastMag;
    CvxMatrixXd _quaternion;
    CvxMatrixXd _residualHistory;
    CvxMatrixXd _cutOffs;
    ButterworthComputer_v2 _accFilter;
    ButterworthComputer_v2 _magFilter;
    double _filterGain = 0.001;
    double _defaultPeriod = 0.01;
    double _lambda = 0.7;
    bool _magUnusable = false;
    bool _accMissing = false;
    bool _magPerturbed = false;
};

} // namespace Blocks
} // namespace Weft
