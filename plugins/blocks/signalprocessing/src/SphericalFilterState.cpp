/*
 * Tracks an orientation by integrating the turn rate into a quaternion, and low-passes
 * acceleration and magnetic samples in the earth frame, where turning the sensor does not move
 * them. A compute call turns the quaternion, rotates both samples to earth, chooses the cut-offs,
 * filters, and rotates the filtered rows back to the body frame. The cut-offs come from the caller
 * or from how unsteadily the previous samples left their filtered values, so a call depends on
 * what the last one stored. The 2 x 3 matrices hold the current step in row 0.
 */
#include "Weft/Blocks/SignalProcessing/SphericalFilterState.h"

#include "Quaternion/QuaternionRotation.h"

#include <algorithm>
#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

// Three elements of any shape as a 1 x 3 row.
CvxMatrixXd row3(const CvxMatrixXd& v)
{
    CvxMatrixXd row(1, 3);
    row << v.data()[0], v.data()[1], v.data()[2];
    return row;
}

CvxMatrixXd row3(double x, double y, double z)
{
    CvxMatrixXd row(1, 3);
    row << x, y, z;
    return row;
}

// Divides v by its norm, at least 1e-9, and returns that divisor.
double normalize3(CvxMatrixXd& v)
{
    // The floor keeps a zero vector zero: its components become 0 / 1e-9, not NaN. gyroIncrement
    // uses the returned divisor as the vector's length.
    const double divisor = std::max(v.norm(), 1e-9);
    v /= divisor;
    return divisor;
}

CvxMatrixXd normalize4(const CvxMatrixXd& q)
{
    return q / std::max(q.norm(), 1e-9);
}

// Into [-1.1, 1.1]; a NaN stays.
void clampComponents(CvxMatrixXd& v)
{
    for (Eigen::Index i = 0; i < v.size(); ++i)
    {
        double& x = v.data()[i];
        if (x < -1.1)
            x = -1.1;
        else if (x > 1.1)
            x = 1.1;
    }
}

double clampTo(double x, double low, double high)
{
    // A NaN x comes out as NaN, because both comparisons with it fail and keep the first argument.
    return std::min(std::max(x, low), high);
}

} // namespace

SphericalFilterState::SphericalFilterState() : _quaternion(1, 4)
{
    reset();
}

void SphericalFilterState::reset()
{
    // The empty size is what later steps test: compute then fills both earth rows, filterStep
    // copies them, and adaptCutOffs skips the residuals.
    for (CvxMatrixXd* matrix : {&_earthAcc, &_bodyFilteredAcc, &_earthFilteredAcc, &_earthMag,
                                &_bodyFilteredMag, &_earthFilteredMag, &_residualHistory})
        matrix->resize(0, 0);
    _quaternion << 1.0, 0.0, 0.0, 0.0;
    _lambda = 0.7;
    _accFilter.setParameters(0.0001, 1);
    _magFilter.setParameters(0.0001, 1);
}

void SphericalFilterState::extract_block(const CvxMatrixXd& source, CvxMatrixXd& destination,
                                         Eigen::Index firstRow, Eigen::Index firstColumn,
                                         Eigen::Index endRow, Eigen::Index endColumn)
{
    // The end row and column are exclusive: 0, 0, 1, 3 takes row 0, columns 0 to 2.
    destination = source.block(firstRow, firstColumn, endRow - firstRow, endColumn - firstColumn);
}

double SphericalFilterState::reduceToOneDigit(double cutOff)
{
    // The logarithm needs a positive finite value; 0 makes the filters hold.
    if (!(cutOff > 0.0) || !std::isfinite(cutOff))
        return 0.0;
    // 0.0347 has exponent -2 and power 100, so the digit 3.47 rounds to 3 and gives 0.03. 0.097
    // rounds up to 10 and gives 0.1. A power that overflows ends in a non-finite value, returned
    // as 0.
    const int exponent = static_cast<int>(std::floor(std::log10(cutOff)));
    double power = 1.0;
    for (int i = 0; i < std::abs(exponent); ++i)
        power *= 10.0;
    // Dividing by an exact power of ten keeps 0.01 the nearest double to 0.01.
    double digit = exponent >= 0 ? cutOff / power : cutOff * power;
    digit = std::floor(digit + 0.5);
    const double reduced = exponent >= 0 ? digit * power : digit / power;
    return std::isfinite(reduced) ? reduced : 0.0;
}

CvxMatrixXd SphericalFilterState::getRotation() const
{
    return quat_to_rotation_matrix(_quaternion);
}

CvxMatrixXd SphericalFilterState::gyroIncrement(const CvxMatrixXd& g, double dt) const
{
    // Normalising splits g into a unit axis and its rate; the angle passed on is half of rate
    // times dt.
    CvxMatrixXd axis = g;
    const double rate = normalize3(axis);
    if (dt < 0.0)
        dt = _defaultPeriod;
    return quat_from_axis_angle(axis, rate * dt * 0.5);
}

// Raises the cut-offs with the turn rate and lowers them when the residuals fluctuate. It must run
// before compute stores the new samples, while _lastAcc and _lastMag still belong to the step that
// produced the body-filtered matrices.
void SphericalFilterState::adaptCutOffs(const CvxMatrixXd& g)
{
    double unsteadyAcc = 0.0;
    double unsteadyMag = 0.0;
    if (_bodyFilteredAcc.rows() >= 1 && _bodyFilteredAcc.cols() >= 3 &&
        _bodyFilteredMag.rows() >= 1 && _bodyFilteredMag.cols() >= 3)
    {
        CvxMatrixXd residual(1, 6);
        for (int i = 0; i < 3; ++i)
        {
            residual(0, i) = std::abs(_lastAcc.data()[i] - _bodyFilteredAcc(0, i));
            residual(0, 3 + i) = std::abs(_lastMag.data()[i] - _bodyFilteredMag(0, i));
        }
        if (_residualHistory.rows() == 5)
        {
            // From the bottom up, so that each row is copied before it is overwritten.
            for (int r = 4; r >= 1; --r)
                _residualHistory.row(r) = _residualHistory.row(r - 1);
        }
        else
        {
            // The first residual fills rows 1 to 4 here and row 0 below, so the mean equals it and
            // the unsteadiness starts at about 0.
            _residualHistory.resize(5, 6);
            _residualHistory.bottomRows(4) = residual.replicate(4, 1);
        }
        _residualHistory.row(0) = residual;
        const CvxMatrixXd mean = _residualHistory.colwise().mean();
        for (int i = 0; i < 3; ++i)
        {
            unsteadyAcc += std::pow(_residualHistory(0, i) - mean(0, i), 2);
            unsteadyMag += std::pow(_residualHistory(0, 3 + i) - mean(0, 3 + i), 2);
        }
    }
    // For g = (1, 0, 0) this is 0.95; a rate below about 0.39 ends at the floor of 0.1. NaN needs
    // its own branch because clampTo lets it through.
    const double rateSquared = g.squaredNorm() - 0.05;
    const double rateFactor = std::isnan(rateSquared) ? 0.1 : clampTo(rateSquared, 0.1, 5.0);
    // Unsteadiness up to 0.1 gives a confidence of 1, and from 1.0 upwards 0.1. A NaN passes on
    // and ends as a cut-off of 0.
    const double confidenceAcc = 1.1 - clampTo(unsteadyAcc, 0.1, 1.0);
    const double confidenceMag = 1.1 - clampTo(unsteadyMag, 0.1, 1.0);
    const double step = _filterGain * rateFactor;
    double accCutOff = step * confidenceAcc;
    double magCutOff = step * confidenceMag;
    if (_cutOffs.size() == 0)
        _cutOffs.resize(1, 2);
    else
    {
        // With _lambda at 0.7 the new value weighs 0.7 / 1.7, about 0.41, and the previous rounded
        // one 0.59.
        accCutOff = (_lambda * accCutOff + _cutOffs(0, 0)) / (_lambda + 1.0);
        magCutOff = (_lambda * magCutOff + _cutOffs(0, 1)) / (_lambda + 1.0);
    }
    // One digit keeps the distinct cut-offs few, so the coefficient sets the filters memorise are
    // used again.
    _cutOffs << reduceToOneDigit(accCutOff), reduceToOneDigit(magCutOff);
    _accFilter.setCutOff(_cutOffs(0, 0), false, true);
    _magFilter.setCutOff(_cutOffs(0, 1), false, true);
}

void SphericalFilterState::filterStep(ButterworthComputer_v2& filter, const CvxMatrixXd& earth,
                                      CvxMatrixXd& filtered, bool hold)
{
    // The first step copies both earth rows, so even a hold has a sample to keep. During a hold
    // the filter is not fed, and its state waits for the next usable sample.
    if (filtered.size() != 6)
        filtered = earth;
    if (hold)
        filtered.row(1) = filtered.row(0);
    else
    {
        filter.process(earth.row(0));
        filtered.row(1) = filter.getOutput();
    }
    filtered.row(0) = filtered.row(1);
}

void SphericalFilterState::compute(const CvxMatrixXd& g, const CvxMatrixXd* a, const CvxMatrixXd* m,
                                   const Outputs& outputs, double dt, double lambda,
                                   bool magPerturbed, const CvxMatrixXd* cutOffs)
{
    const CvxMatrixXd rate = row3(g);
    _accMissing = a == nullptr;
    CvxMatrixXd acc;
    if (a)
        acc = row3(*a);
    else
        acc = _lastAcc.size() == 3 ? _lastAcc : row3(0.0, 0.0, 1.0);
    _magPerturbed = magPerturbed;
    // A perturbed magnetic sample still takes part in the rotation and the choice of cut-offs;
    // only its filter holds.
    _magUnusable = m == nullptr || magPerturbed;
    CvxMatrixXd mag;
    if (m)
        mag = row3(*m);
    else
        mag = _lastMag.size() == 3 ? _lastMag : row3(0.5, 0.0, 0.866);
    if (_lastMag.size() == 0)
        _lastMag = mag;
    if (_lastAcc.size() == 0)
        _lastAcc = acc;
    if (lambda != -1.0)
        _lambda = lambda;
    if (dt < 0.0)
        dt = _defaultPeriod;

    // The increment is applied on the sensor side: q (x) dq.
    _quaternion = normalize4(_quaternion * quat_product_matrix(gyroIncrement(rate, dt)));

    clampComponents(acc);
    clampComponents(mag);
    const CvxMatrixXd earthAcc = rotate_by_quaternion(_quaternion, acc, false);
    const CvxMatrixXd earthMag = rotate_by_quaternion(_quaternion, mag, false);
    if (_earthAcc.rows() == 0)
    {
        _earthAcc.resize(2, 3);
        _earthMag.resize(2, 3);
        _earthAcc.row(1) = earthAcc;
        _earthMag.row(1) = earthMag;
    }
    _earthAcc.row(0) = earthAcc;
    _earthMag.row(0) = earthMag;

    // Given cut-offs are used unrounded, and become the previous values that a later adaptive step
    // blends with.
    if (cutOffs)
    {
        if (_cutOffs.size() == 0)
            _cutOffs.resize(1, 2);
        _cutOffs << cutOffs->data()[0], cutOffs->data()[1];
        _accFilter.setCutOff(_cutOffs(0, 0), false, true);
        _magFilter.setCutOff(_cutOffs(0, 1), false, true);
    }
    else
        adaptCutOffs(rate);
    _lastAcc = acc;
    _lastMag = mag;

    filterStep(_accFilter, _earthAcc, _earthFilteredAcc, _accMissing);
    filterStep(_magFilter, _earthMag, _earthFilteredMag, _magUnusable);
    _earthAcc.row(1) = _earthAcc.row(0);
    _earthMag.row(1) = _earthMag.row(0);
    // Uses this step's quaternion, so a held earth value still follows the sensor's turning in the
    // body frame.
    _bodyFilteredAcc = rotate_by_quaternion(_quaternion, _earthFilteredAcc, true);
    _bodyFilteredMag = rotate_by_quaternion(_quaternion, _earthFilteredMag, true);

    extract_block(_bodyFilteredAcc, outputs.bodyFilteredAcc, 0, 0, 1, 3);
    extract_block(_bodyFilteredMag, outputs.bodyFilteredMag, 0, 0, 1, 3);
    extract_block(_earthAcc, outputs.earthAcc, 0, 0, 1, 3);
    extract_block(_earthMag, outputs.earthMag, 0, 0, 1, 3);
    extract_block(_earthFilteredAcc, outputs.earthFilteredAcc, 0, 0, 1, 3);
    extract_block(_earthFilteredMag, outputs.earthFilteredMag, 0, 0, 1, 3);
}

} // namespace Blocks
} // namespace Weft
