/*
 * Estimates attitude from gyro, accelerometer and magnetometer triads with a Kalman estimator over
 * a unit quaternion. If no settings are loaded yet, a complete set of inputs only triggers the
 * load; the samples of an initial window are then averaged into reference vectors. After that,
 * each sample is compared with what the current quaternion predicts, a disturbed measurement is
 * replaced by its prediction, and the estimator steps. A settings load and a change of Ref both
 * restart the window through reset().
 */
#include "Orientation/FilterAGMAttitude_v5.h"

#include "Orientation/AgmSettingsCheck.h"

#include <Poco/Exception.h>

#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>

using Weft::Core::AbstractProperty;

namespace
{

// Rt(q): reference-frame vectors into the sensor frame, diagonal in the
// 2(q0^2 + qi^2) - 1 form the measurement model uses.
Eigen::Matrix3d transposedRotation(const Eigen::Vector4d& q)
{
    // The diagonal 2(q0^2 + q1^2) - 1 equals the 1 - 2(q2^2 + q3^2) of rotation() only for a unit
    // quaternion, so this depends on processData normalising the state after a step.
    const double q0 = q(0), q1 = q(1), q2 = q(2), q3 = q(3);
    Eigen::Matrix3d r;
    r << 2 * (q0 * q0 + q1 * q1) - 1, 2 * (q1 * q2 + q0 * q3), 2 * (q1 * q3 - q0 * q2),
        2 * (q1 * q2 - q0 * q3), 2 * (q0 * q0 + q2 * q2) - 1, 2 * (q2 * q3 + q0 * q1),
        2 * (q1 * q3 + q0 * q2), 2 * (q2 * q3 - q0 * q1), 2 * (q0 * q0 + q3 * q3) - 1;
    return r;
}

// R(q): sensor-frame vectors into the reference frame.
Eigen::Matrix3d rotation(const Eigen::Vector4d& q)
{
    const double q0 = q(0), q1 = q(1), q2 = q(2), q3 = q(3);
    Eigen::Matrix3d r;
    r << 1 - 2 * (q2 * q2 + q3 * q3), 2 * (q1 * q2 - q0 * q3), 2 * (q1 * q3 + q0 * q2),
        2 * (q1 * q2 + q0 * q3), 1 - 2 * (q1 * q1 + q3 * q3), 2 * (q2 * q3 - q0 * q1),
        2 * (q1 * q3 - q0 * q2), 2 * (q0 * q1 + q2 * q3), 1 - 2 * (q1 * q1 + q2 * q2);
    return r;
}

bool isTriad(const CvxMatrixXd& value)
{
    return value.rows() == 1 && value.cols() == 3;
}

Eigen::Vector3d column(const CvxMatrixXd& row)
{
    return Eigen::Vector3d(row(0, 0), row(0, 1), row(0, 2));
}

} // namespace

FilterAGMAttitude_v5::FilterAGMAttitude_v5(const std::string& name)
    : Filter(name, true), _in3a("3a", this), _in3m("3m", this), _in3g("3g", this),
      _attitude("attitude", this), _properAccOut("3a_prop", this),
      _magPerturbationOut("3pb_mag", this), _accFlag("flag_acc", this),
      _magFlag("flag_mag", this), _initTimeProperty("Init time", &properties()),
      _settingsFile("Settings File Name", &properties()), _ref("Ref", &properties()),
      _problem(std::make_unique<ProblemAGM>()),
      _estimator(std::make_unique<SquareRootKalmanSolver>(_problem.get())), _P(4, 4), _Q(4, 4),
      _R(6, 6), _u(2, 3)
{
    _attitude.data() = CvxMatrixXd::Zero(3, 3);
    _properAccOut.data() = CvxMatrixXd::Zero(1, 3);
    _magPerturbationOut.data() = CvxMatrixXd::Zero(1, 3);
    _accFlag.data() = CvxMatrixXd::Zero(1, 1);
    _magFlag.data() = CvxMatrixXd::Zero(1, 1);

    _initTimeProperty.setMinimum(0);
    _initTimeProperty.setMaximum(10);
    _initTimeProperty.setStep(1);
    _initTimeProperty.set(2);
    _settingsFile.setExpandVariables(true);
    _settingsFile.set("./FILTER/AGMAttitude_v5.par");
    _settingsFile.setIsInput(true);
    _settingsFile.setFilter("*.par");

    // Attached after the defaults are set, so building the filter neither reads the settings file
    // nor resets it.
    _initTimeProperty.setCallback(
        AbstractProperty::ChangeCallback(this, &FilterAGMAttitude_v5::onInitTime));
    _settingsFile.setCallback(
        AbstractProperty::ChangeCallback(this, &FilterAGMAttitude_v5::loadSettings));
    _ref.setCallback(AbstractProperty::ChangeCallback(this, &FilterAGMAttitude_v5::onRef));
}

FilterAGMAttitude_v5::~FilterAGMAttitude_v5() = default;

void FilterAGMAttitude_v5::onInitTime()
{
    _initTime = _initTimeProperty.get();
}

void FilterAGMAttitude_v5::onRef()
{
    reset(false);
}

void FilterAGMAttitude_v5::loadSettings()
{
    _settingsPath = _settingsFile.get();
    // A fresh problem, adopted only once it is whole: a failed load keeps
    // the running tuning and state.
    auto problem = std::make_unique<ProblemAGM>();
    if (!problem->loadSettings(_settingsPath, true))
        throw Poco::IOException("Failed to open settings file '" + _settingsPath + "'");
    checkSettingsShapes(*problem, _settingsPath);
    auto estimator = std::make_unique<SquareRootKalmanSolver>(problem.get());
    estimator->setDimensions(4, 6);
    // The old estimator was built on a raw pointer to the old problem, so it is replaced first; in
    // the other order it would briefly outlive the problem it points to.
    _estimator = std::move(estimator);
    _problem = std::move(problem);
    reset(true);
    _initialized = true;
}

// The sample times are left alone: a count of 0 makes the next sample open a new window. A load
// takes the window length from the settings, whereas a change of Ref keeps the one in use.
void FilterAGMAttitude_v5::reset(bool reloadInitTime)
{
    _sampleCount = 0;
    _alphaA = _problem->getAlphaA();
    _alphaC = _problem->getAlphaC();
    _alphaM = _problem->getAlphaM();
    _tA = _problem->getTA();
    _tM = _problem->getTM();
    _accDisturbed = _magDisturbed = false;
    if (reloadInitTime)
        _initTime = _problem->getTSetref();
    // Before the first load the problem's matrices are still of its own
    // shapes, so these copies hold.
    const CvxMatrixXd state = _problem->getInitialState();
    for (int i = 0; i < 4; ++i)
        _state(i) = _x[i] = state(i, 0);
    _properAcc.setZero();
    _magPerturbation.setZero();
    _measurementNoise.setZero();
    _accRef.setZero();
    _magRef.setZero();
    _accNoise.setZero();
    _magNoise.setZero();
    // A negative time stands for no disturbance yet; the update methods test for at least 0.
    _lastAccDisturbance = _lastMagDisturbance = -1.0;
    _rdStat = _problem->getRdstat();
    _rdDyn = _problem->getRddyn();
    _qd = _problem->getQd();
    const CvxMatrixXd pf = _problem->getInitialCovarianceFactor();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            _P[i][j] = pf(i, j);
    _referenceReady = false;
    _estimatorStarted = false;
}

void FilterAGMAttitude_v5::processData()
{
    if (!_in3g.updateData() || !_in3a.updateData() || !_in3m.updateData())
        return;
    const CvxMatrixXd& gyro = _in3g.data(true);
    const CvxMatrixXd& acc = _in3a.data(true);
    const CvxMatrixXd& mag = _in3m.data(true);
    if (!isTriad(gyro) || !isTriad(acc) || !isTriad(mag))
        return;
    const double t = std::max({_in3g.getWhen(), _in3a.getWhen(), _in3m.getWhen()});
    if (!_initialized)
    {
        // This sample is used up by the load. If the load throws, _initialized stays false and the
        // next complete set tries again.
        loadSettings();
        return;
    }

    ++_sampleCount;
    _dt = t - _lastTime;
    _lastTime = t;
    if (_sampleCount == 1)
        _firstTime = t;
    Eigen::Vector3d a = column(acc), m = column(mag);
    if (t - _firstTime < _initTime)
    {
        _accRef += a;
        _magRef += m;
        return;
    }
    if (!_referenceReady)
    {
        // The current sample closed the window and is not in the sums. With a window of 2 and
        // samples at 0, 1 and 2, the third arrives with _sampleCount 3 and the means are over n =
        // 2.
        const int n = _sampleCount - 1;
        if (n >= 1)
        {
            // The accelerometer reference is stored negated and the prediction below negates it
            // again, so at the identity quaternion aPred is the window's mean.
            _accRef = -(_accRef / n);
            _magRef /= n;
        }
        else
        {
            _accRef = -a;
            _magRef = m;
        }
        for (int i = 0; i < 3; ++i)
        {
            _ref6[i] = _accRef(i);
            _ref6[3 + i] = _magRef(i);
        }
        _referenceReady = true;
        // With a zero-length window the first sample is itself the reference. Leaving here also
        // keeps a step's _dt from reaching back before a reset.
        if (n == 0)
            return;
    }

    const Eigen::Matrix3d rt = transposedRotation(_state);
    const Eigen::Vector3d aPred = -(rt * _accRef);
    const Eigen::Vector3d mPred = rt * _magRef;
    // Runs before the magnetometer check, which takes its cross products with a, by then replaced
    // by the prediction if the accelerometer was disturbed.
    updateAccelerometer(t, aPred, a);
    updateMagnetometer(t, mPred, a, m);
    for (int i = 0; i < 3; ++i)
    {
        _z[i] = a(i);
        _z[3 + i] = m(i);
    }
    // Each noise matrix gives just the block of its own sensor; the cross blocks stay at the zeros
    // set by reset().
    _measurementNoise.topLeftCorner<3, 3>() = _accNoise.topLeftCorner<3, 3>();
    _measurementNoise.bottomRightCorner<3, 3>() = _magNoise.bottomRightCorner<3, 3>();
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            _R[i][j] = _measurementNoise(i, j);
    _u[0][0] = _dt;
    for (int i = 0; i < 3; ++i)
        _u[1][i] = gyro(0, i);
    const double scale = _dt * _dt / 4;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
            _Q[i][j] = _qd(i, j) * scale;
        _x[i] = _state(i);
    }
    _estimator->step(4, 6, _x, _P.get(), _Q.get(), _R.get(), 0, _z, _innovation,
                     _estimatorStarted ? 1 : 0, nullptr, _ref6, 2, _u.get());
    _estimatorStarted = true;
    _state = Eigen::Map<const Eigen::Vector4d>(_x);
    _state /= _state.norm();
    sendOutputs(t);
}

// Judges the length of the vector, not its direction. A deviation above _alphaA marks the time,
// and samples are rejected until _tA has passed since the last mark. Otherwise the noise slides
// from _rdStat to _rdDyn: a deviation of a quarter of _alphaA goes a quarter of the way. The
// residual is taken first, while a is still the measurement.
void FilterAGMAttitude_v5::updateAccelerometer(double t, const Eigen::Vector3d& aPred,
                                               Eigen::Vector3d& a)
{
    _properAcc = a - aPred;
    const double deviation = std::abs(a.norm() - aPred.norm());
    if (deviation > _alphaA)
        _lastAccDisturbance = t;
    if (t - _lastAccDisturbance < _tA && _lastAccDisturbance >= 0)
    {
        _accDisturbed = true;
        a = aPred;
        _accNoise = _rdDyn;
    }
    else
    {
        _accDisturbed = false;
        _accNoise = _rdStat + (_rdDyn - _rdStat) * deviation / _alphaA;
    }
}

void FilterAGMAttitude_v5::updateMagnetometer(double t, const Eigen::Vector3d& mPred,
                                              const Eigen::Vector3d& a, Eigen::Vector3d& m)
{
    _magPerturbation = m - mPred;
    const double deviation = std::abs(m.norm() - mPred.norm());
    if (deviation > _alphaM)
        _lastMagDisturbance = t;
    bool disturbed = t - _lastMagDisturbance < _tM && _lastMagDisturbance >= 0;
    if (!disturbed)
    {
        const Eigen::Vector3d expected = a.cross(mPred);
        // The component of m along a drops out of the cross product. With a = (0,0,1), mPred =
        // (1,0,0.5) and m = (0.8,0,0.5), expected is (0,1,0) and the result is |1 - 0.8| = 0.2.
        // Failing this test rejects the current sample without renewing _lastMagDisturbance.
        const double inclination = std::abs(expected.squaredNorm() - a.cross(m).dot(expected));
        if (inclination < _alphaC)
        {
            _magDisturbed = false;
            _magNoise = _rdStat + (_rdDyn - _rdStat) * deviation / _alphaM;
        }
        else
            disturbed = true;
    }
    if (disturbed)
    {
        m = mPred;
        _magNoise = _rdDyn;
        _magDisturbed = true;
    }
}

void FilterAGMAttitude_v5::sendOutputs(double t)
{
    const Eigen::Matrix3d r = rotation(_state);
    Eigen::Map<Eigen::Matrix<double, 3, 3, Eigen::RowMajor>>(_attitude.data().data()) = r;
    // The residual was taken in the sensor frame, so it is turned into the reference frame here;
    // the magnetic perturbation is sent as it stands, in the sensor frame.
    Eigen::Map<Eigen::RowVector3d>(_properAccOut.data().data()) = (r * _properAcc).transpose();
    Eigen::Map<Eigen::RowVector3d>(_magPerturbationOut.data().data()) =
        _magPerturbation.transpose();
    _accFlag.data()(0, 0) = _accDisturbed ? 1.0 : 0.0;
    _magFlag.data()(0, 0) = _magDisturbed ? 1.0 : 0.0;
    _attitude.flush(t);
    _properAccOut.flush(t);
    _magPerturbationOut.flush(t);
    _accFlag.flush(t);
    _magFlag.flush(t);
}
