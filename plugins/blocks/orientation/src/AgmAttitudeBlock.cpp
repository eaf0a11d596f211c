/*
 * Estimates attitude from gyrometer, accelerometer and magnetometer rows with a Kalman filter, in
 * variants chosen by a generation number. A pass first gathers a complete set of inputs, then
 * averages accelerometer and magnetometer samples into a reference. After that, it predicts both
 * readings from the current quaternion, judges how disturbed the real ones are, and runs one
 * solver step with noise to match. Settings load on the first complete pass or when the file name
 * is set; the Ref command starts a new reference with the tuning already loaded.
 */
#include "Orientation/AgmAttitudeBlock.h"

#include "Orientation/AbsoluteAttitudeComputer.h"
#include "Orientation/AgmSettingsCheck.h"
#include "Orientation/ProblemAGM.h"
#include "Orientation/ProblemAGM_v8.h"

#include "Weft/Core/FilterManager.h"
#include "Weft/Core/TimeSource.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

using Weft::Core::AbstractProperty;
using namespace AgmDisturbance;

namespace
{

// A zero step (two passes of one stamp), and the first step of a block
// that has no earlier pass time.
const double DefaultStep = 0.005;

// A 3x1 column is refused as well, because the readings are indexed as (0, i) further on.
bool isTriad(const CvxMatrixXd& value)
{
    return value.rows() == 1 && value.cols() == 3;
}

Eigen::Vector3d column(const CvxMatrixXd& row)
{
    return Eigen::Vector3d(row(0, 0), row(0, 1), row(0, 2));
}

} // namespace

// The generation decides which optional pins and properties exist. Much of the later code tests
// these pointers for null instead of the generation, so a pin created for another generation also
// becomes a required input there.
AgmAttitudeBlock::AgmAttitudeBlock(const std::string& name, int generation)
    : Filter(name, true), _generation(generation), _initTime(generation == 5 ? 2.0 : 0.1), _P(4, 4),
      _Q(4, 4), _R(6, 6), _u(6, 3)
{
    // Pins and properties in their stored order.
    _in3a = std::make_unique<MatrixPin>("3a", this);
    _in3m = std::make_unique<MatrixPin>("3m", this);
    _in3g = std::make_unique<MatrixPin>("3g", this);
    if (generation >= 6)
        _inStatic = std::make_unique<MatrixPin>("Flag Static", this);
    if (generation >= 7)
        _inSaturation = std::make_unique<MatrixPin>("Flag Saturation", this);
    _attitude = std::make_unique<OutPin>("attitude", this);
    _properAccOut = std::make_unique<OutPin>("3a_prop", this);
    _magPerturbationOut = std::make_unique<OutPin>("3pb_mag", this);
    _accFlag = std::make_unique<OutPin>("flag_acc", this);
    _magFlag = std::make_unique<OutPin>("flag_mag", this);
    if (generation == 8)
    {
        _lockedOut = std::make_unique<OutPin>("locked_mode", this);
        _lockedOut->data() = CvxMatrixXd::Zero(1, 1);
    }
    if (generation >= 6)
        _quaternionOut = std::make_unique<OutPin>("Quaternion", this);
    // Sized once here: sendOutputs writes through fixed-size maps that do not check the size of
    // the matrix behind them. The quaternion output is the exception and gets its shape there.
    _attitude->data() = CvxMatrixXd::Zero(3, 3);
    _properAccOut->data() = CvxMatrixXd::Zero(1, 3);
    _magPerturbationOut->data() = CvxMatrixXd::Zero(1, 3);
    _accFlag->data() = CvxMatrixXd::Zero(1, 1);
    _magFlag->data() = CvxMatrixXd::Zero(1, 1);

    // Generation 5 takes whole seconds, the others steps of 0.01 s; just one of the two properties
    // exists, and onInitTime reads whichever does.
    if (generation == 5)
    {
        _initSeconds = std::make_unique<Weft::Core::RangeProperty<int>>("Init time", &properties());
        _initSeconds->setMinimum(0);
        _initSeconds->setMaximum(10);
        _initSeconds->setStep(1);
        _initSeconds->set(2);
    }
    else
    {
        _initTimeProperty =
            std::make_unique<Weft::Core::RangeProperty<double>>("Init time", &properties());
        _initTimeProperty->setMinimum(0.0);
        _initTimeProperty->setMaximum(10.0);
        _initTimeProperty->setStep(0.01);
        _initTimeProperty->set(0.1);
    }
    _settingsFile =
        std::make_unique<Weft::Core::FileNameProperty>("Settings File Name", &properties());
    _settingsFile->setExpandVariables(true);
    _settingsFile->set("./FILTER/AGMAttitude_v" + std::to_string(generation) + ".par");
    _settingsFile->setIsInput(true);
    _settingsFile->setFilter("*.par");
    if (generation >= 6)
    {
        _absoluteReference =
            std::make_unique<Weft::Core::ValueProperty<bool>>("Absolute Reference", &properties());
        _absoluteReference->set(generation == 6);
    }
    _ref = std::make_unique<Weft::Core::CommandProperty>("Ref", &properties());

    // Attached once the values are set: constructing loads nothing.
    const AbstractProperty& initTime =
        _initSeconds ? static_cast<const AbstractProperty&>(*_initSeconds) : *_initTimeProperty;
    initTime.setCallback(AbstractProperty::ChangeCallback(this, &AgmAttitudeBlock::onInitTime));
    _settingsFile->setCallback(
        AbstractProperty::ChangeCallback(this, &AgmAttitudeBlock::loadSettings));
    _ref->setCallback(AbstractProperty::ChangeCallback(this, &AgmAttitudeBlock::onRef));
}

AgmAttitudeBlock::~AgmAttitudeBlock() = default;

// The new time counts at once, even while a reference is being collected, and lasts until a
// settings load replaces it with the file's own value.
void AgmAttitudeBlock::onInitTime()
{
    _initTime = _initSeconds ? _initSeconds->get() : _initTimeProperty->get();
}

// Collects a new reference and restarts the estimate, but keeps the collection time in force,
// which may have been set by hand since the load.
void AgmAttitudeBlock::onRef()
{
    reset(false);
}

// Builds and checks a new model and solver beside the running ones, then swaps them in. When the
// first load throws, _initialized stays false and the next complete pass tries again.
void AgmAttitudeBlock::loadSettings()
{
    _settingsPath = _settingsFile->get();
    // Adopted only once whole: a failed load keeps the running tuning and state.
    std::unique_ptr<AgmProblemBase> problem;
    if (_generation == 8)
        problem = std::make_unique<ProblemAGM_v8>();
    else
        problem = std::make_unique<ProblemAGM>();
    if (!problem->loadSettings(_settingsPath, true))
        throw Poco::IOException(_generation == 5
                                    ? "Failed to open settings file '" + _settingsPath + "'"
                                    : std::string("Failed to open the file!"));
    checkSettingsShapes(*problem, _settingsPath);
    auto estimator = std::make_unique<SquareRootKalmanSolver>(problem.get());
    // Four states for the quaternion, six measurements: three accelerometer axes, then three
    // magnetometer axes.
    estimator->setDimensions(4, 6);
    // The solver goes first because it points to its model without owning it: the old solver is
    // destroyed while the old model still exists.
    _estimator = std::move(estimator);
    _problem = std::move(problem);
    // Has to follow the swap, since reset reads the tuning, initial state and covariance from
    // _problem.
    reset(true);
    _initialized = true;
}

// Returns to the state before the first sample and copies the tuning out of the model. The time of
// the last pass is kept, so the next step is still measured from it.
void AgmAttitudeBlock::reset(bool reloadInitTime)
{
    _sampleCount = 0;
    _accDisturbed = _magDisturbed = false;
    if (!_problem)
    {
        // Nothing loaded yet: the next pass loads, and resets then.
        _referenceReady = false;
        _estimatorStarted = false;
        return;
    }
    _alphaA = _problem->getAlphaA();
    _alphaM = _problem->getAlphaM();
    _tA = _problem->getTA();
    _tM = _problem->getTM();
    _qCoeff = _problem->getQCoeff();
    // The casts pick up the tuning that just one of the two models has; the values of the other
    // model stay untouched and are not used by this generation.
    if (const auto* agm = dynamic_cast<const ProblemAGM*>(_problem.get()))
        _alphaC = agm->getAlphaC();
    if (const auto* v8 = dynamic_cast<const ProblemAGM_v8*>(_problem.get()))
    {
        _sinAlphaAngle = v8->getSinAlphaAngle();
        _lockAngle = v8->getLockedModeAngleThreshold();
        _lockDelay = v8->getLockedModeDelay();
        _innovationThreshold = v8->getNormeInnovationThreshold();
        _lockedMode.reset();
        _absoluteAttitude.setZero();
    }
    if (reloadInitTime)
        _initTime = _problem->getTSetref();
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

// Takes both flags before checking either, so a refused pass consumes them too. Without a static
// pin, as in generation 5, there is nothing to read and the pass goes on.
bool AgmAttitudeBlock::takeFlags()
{
    if (!_inStatic)
        return true;
    const CvxMatrixXd& flag = _inStatic->data(true);
    const CvxMatrixXd* saturation = _inSaturation ? &_inSaturation->data(true) : nullptr;
    if (_generation == 8)
    {
        // The saturation pointer cannot be null here, since generation 8 creates that pin. Its
        // shapes must match exactly, while generations 6 and 7 accept larger matrices and read the
        // first elements.
        if (flag.size() != 1 || !isTriad(*saturation))
            return false;
    }
    else if (flag.size() < 1 || (saturation && saturation->size() < 3))
        return false;
    _staticFlag = flag(0);
    _saturated = false;
    // One saturated axis is enough, and just the exact value 1.0 counts; 0.5 does not.
    if (saturation)
        for (int i = 0; i < 3; ++i)
            _saturated = _saturated || (*saturation)(i) == 1.0;
    return true;
}

// Stops at the first input of the wrong shape. The warning is given once and armed again by a pass
// whose three shapes are right, so a constant mistake does not fill the log.
bool AgmAttitudeBlock::checkTriads(const CvxMatrixXd& gyro, const CvxMatrixXd& acc,
                                   const CvxMatrixXd& mag)
{
    const std::pair<const char*, const CvxMatrixXd*> inputs[] = {
        {"3g", &gyro}, {"3a", &acc}, {"3m", &mag}};
    for (const auto& input : inputs)
    {
        if (isTriad(*input.second))
            continue;
        if (!_shapeReported)
            Weft::Core::Weft::log().warning()
                << getName() << ": input '" << input.first << "' is " << input.second->rows() << "x"
                << input.second->cols()
                << ", this block needs a 1x3 row (x, y, z) on 3g, 3a and 3m; no output until then";
        _shapeReported = true;
        return false;
    }
    _shapeReported = false;
    return true;
}

// Called on each incomplete pass. The first one starts a clock, later ones stay silent until a
// second has gone by, and then a single warning names the inputs without a value. With the clock
// started at 5000 ms, a pass at 5999 says nothing and one at 6000 reports.
void AgmAttitudeBlock::reportMissingInputs()
{
    // Sensors of different rates keep each other waiting for a few of their
    // periods; a second is more than lag. Timed, not counted in passes, so
    // that a slow flow says it as soon as a fast one.
    constexpr std::int64_t PatienceMs = 1000;
    if (_missingReported)
        return;
    const std::int64_t now = Weft::Core::TimeSource::current().monotonicMs();
    if (!_waiting)
    {
        _waiting = true;
        _waitingSinceMs = now;
        return;
    }
    if (now - _waitingSinceMs < PatienceMs)
        return;
    const std::pair<const char*, MatrixPin*> inputs[] = {{"3g", _in3g.get()},
                                                         {"3a", _in3a.get()},
                                                         {"3m", _in3m.get()},
                                                         {"Flag Static", _inStatic.get()},
                                                         {"Flag Saturation", _inSaturation.get()}};
    std::vector<std::string> needed;
    std::string missing;
    int fed = 0;
    for (const auto& input : inputs)
    {
        if (!input.second)
            continue;
        needed.push_back(input.first);
        // A value read here stays held for the pass that uses it.
        if (input.second->updateData())
            ++fed;
        else
            missing += std::string(missing.empty() ? "'" : ", '") + input.first + "'";
    }
    if (fed == 0)
    {
        _waitingSinceMs = now; // nothing arrives at all: an idle flow, not a missing input
        return;
    }
    std::string all = needed.front();
    // Joins the names as in "3g, 3a and 3m"; the list holds just the pins this generation has.
    for (std::size_t i = 1; i < needed.size(); ++i)
        all += (i + 1 == needed.size() ? " and " : ", ") + needed[i];
    Weft::Core::Weft::log().warning()
        << getName() << ": no value on input " << missing << ", this block needs " << all
        << " together; no output until every one is fed";
    _missingReported = true;
}

// A changed stop count means the flow was stopped since the last look, so the warnings may be
// given again in the new run. Reference and quaternion are not touched.
void AgmAttitudeBlock::startRunIfNew()
{
    const auto* flow = dynamic_cast<const Weft::Core::FilterManager*>(getManager());
    if (!flow || flow->getStopCount() == _flowStops)
        return;
    _flowStops = flow->getStopCount();
    _waiting = false;
    _missingReported = false;
    _shapeReported = false;
}

void AgmAttitudeBlock::processData()
{
    startRunIfNew();
    // Evaluation stops at the first pin without a value; the pins after it are not asked in this
    // pass.
    if (!_in3g->updateData() || !_in3a->updateData() || !_in3m->updateData() ||
        (_inStatic && !_inStatic->updateData()) || (_inSaturation && !_inSaturation->updateData()))
    {
        reportMissingInputs();
        return;
    }
    _waiting = false;
    _missingReported = false;
    const CvxMatrixXd& gyro = _in3g->data(true);
    const CvxMatrixXd& acc = _in3a->data(true);
    const CvxMatrixXd& mag = _in3m->data(true);
    // Read before the shapes are checked, not inside the condition: a refused pass then drops
    // flags and readings together, and no old flag is paired with a later sample.
    const bool flagsRead = takeFlags();
    if (!flagsRead || !checkTriads(gyro, acc, mag))
        return;
    // The latest of the three stamps dates the whole pass, including its outputs.
    const double t = std::max({_in3g->getWhen(), _in3a->getWhen(), _in3m->getWhen()});
    if (!_initialized)
    {
        loadSettings();
        // The first generation drops the loading pass's sample.
        if (_generation == 5)
            return;
    }

    // Counts from the last reset, and loading resets too, so the first sample after either one is
    // number 1 and starts the collection time.
    ++_sampleCount;
    if (_sampleCount == 1)
    {
        _firstTime = t;
        _lockedMode.startAt(t);
    }
    // Generation 5 measures its step on collecting passes too, so the first filtered sample has
    // the true distance from the one before it.
    if (_generation == 5)
    {
        _dt = t - _lastTime;
        _lastTime = t;
        _hasLastTime = true;
    }
    Eigen::Vector3d a = column(acc), m = column(mag);
    if (!collectReference(t, a, m))
        return;
    if (_generation >= 6)
    {
        // Without an earlier pass time the step is 5 ms. Two passes with one stamp give a zero
        // step, which generation 6 keeps and later ones replace with the same 5 ms.
        _dt = _hasLastTime ? t - _lastTime : DefaultStep;
        if (_generation >= 7 && _dt == 0.0)
            _dt = DefaultStep;
        if (_generation < 8)
        {
            _lastTime = t;
            _hasLastTime = true;
        }
    }

    // Taken from the state before this step: the transposed rotation brings the references into
    // the sensor frame, where they can be compared with the readings.
    const Eigen::Matrix3d rt = AgmModel::transposedRotation(_state);
    // v8 keeps the mean accelerometer reading, the others its opposite.
    const Eigen::Vector3d aPred =
        _generation == 8 ? Eigen::Vector3d(rt * _accRef) : Eigen::Vector3d(-(rt * _accRef));
    const Eigen::Vector3d mPred = rt * _magRef;
    // Runs before the two updates below because they may overwrite a and m with predictions, and
    // because the magnetometer update asks whether the mode is locked.
    if (_generation == 8)
        _lockedMode.update(t, a, m, _staticFlag != 0, _lockAngle, _lockDelay, rt, _magRef);
    // The accelerometer comes first: a disturbed a is already replaced by its prediction when the
    // magnetometer tests form cross products with it.
    updateAccelerometer(t, aPred, a);
    updateMagnetometer(t, mPred, a, m);
    step(gyro, a, m);
    sendOutputs(t);
    if (_generation == 8)
    {
        _lastTime = t;
        _hasLastTime = true;
    }
}

// Sums samples until the collection time is over, then fixes the references. True means that this
// pass is to be filtered, false that its sample was used up without output.
bool AgmAttitudeBlock::collectReference(double t, const Eigen::Vector3d& a,
                                        const Eigen::Vector3d& m)
{
    if (_referenceReady)
        return true;
    if (_generation == 5)
    {
        // The closing sample is not in the mean; it is the first one filtered.
        if (t - _firstTime < _initTime)
        {
            _accRef += a;
            _magRef += m;
            return false;
        }
        // The closing sample is counted but not summed. With 2 s and stamps 0, 1 and 2, two
        // samples are summed, the third closes and n = 2. With a collection time of 0 the first
        // sample closes, n = 0, and it becomes the reference itself without being filtered.
        const int n = _sampleCount - 1;
        _accRef = n >= 1 ? Eigen::Vector3d(-(_accRef / n)) : Eigen::Vector3d(-a);
        _magRef = n >= 1 ? Eigen::Vector3d(_magRef / n) : m;
        for (int i = 0; i < 3; ++i)
        {
            _ref6[i] = _accRef(i);
            _ref6[3 + i] = _magRef(i);
        }
        _referenceReady = true;
        return n >= 1;
    }

    _accRef += a;
    _magRef += m;
    // One millisecond of tolerance for uneven stamps: with 0.1 s to collect, a sample at 0.0995 s
    // already closes. Unlike in generation 5, the closing sample is part of the mean.
    if (t - _firstTime - _initTime < -0.001)
    {
        if (_generation >= 7)
        {
            _lastTime = t;
            _hasLastTime = true;
        }
        return false;
    }
    const Eigen::Vector3d accMean = _accRef / _sampleCount, magMean = _magRef / _sampleCount;
    Eigen::Matrix<double, 3, 3, Eigen::RowMajor> absolute;
    // Uses the mean before any change of sign, as its direction is taken for up. The result is
    // row-major because computeTriad writes the frame row by row.
    AbsoluteAttitudeComputer().computeTriad(accMean.data(), magMean.data(), absolute.data());
    _absoluteAttitude = absolute;
    _accRef = _generation == 8 ? accMean : Eigen::Vector3d(-accMean);
    _magRef = magMean;
    // This array reaches the model as its reference with the solver's first step after a reset.
    for (int i = 0; i < 3; ++i)
    {
        _ref6[i] = _accRef(i);
        _ref6[3 + i] = _magRef(i);
    }
    _referenceReady = true;
    if (_generation == 8)
    {
        // Sine of the angle between mean acceleration and mean field, the value later samples are
        // tested against: (0,0,1) and (1,0,1) give 1 / 1.414 = 0.707.
        _sinRef = accMean.cross(magMean).norm() / (accMean.norm() * magMean.norm());
        return true;
    }
    // Generations 6 and 7 start filtering with the next sample, whose step is measured from this
    // one; generation 8 filters the closing sample at once.
    _lastTime = t;
    _hasLastTime = true;
    return false;
}

void AgmAttitudeBlock::updateAccelerometer(double t, const Eigen::Vector3d& aPred,
                                           Eigen::Vector3d& a)
{
    // Taken before a disturbed reading is replaced below; afterwards the difference would be zero.
    _properAcc = a - aPred;
    const double deviation =
        normError(a, aPred, _generation == 8 ? NormError::Relative : NormError::Absolute);
    // Just the time of the last excess is kept; isHeld decides from it and _tA whether the
    // disturbance still counts in this pass.
    if (deviation > _alphaA)
        _lastAccDisturbance = t;
    _accDisturbed = isHeld(t, _lastAccDisturbance, _tA);
    if (_accDisturbed)
    {
        // The solver gets the prediction in place of the reading, with the dynamic noise matrix,
        // so the disturbed sample does not enter the estimate.
        a = aPred;
        _accNoise = _rdDyn;
    }
    else
        _accNoise =
            undisturbedNoise(_rdStat, _rdDyn, deviation, _alphaA,
                             _generation >= 7 ? Weighting::Switched : Weighting::Interpolated);
}

// Judges the field by its deviation from the prediction, with further tests in generations 5 and
// 8. A disturbed field is replaced by its prediction, except in generation 8 while the mode is
// locked.
void AgmAttitudeBlock::updateMagnetometer(double t, const Eigen::Vector3d& mPred,
                                          const Eigen::Vector3d& a, Eigen::Vector3d& m)
{
    _magPerturbation = m - mPred;
    const double deviation =
        normError(m, mPred, _generation == 8 ? NormError::Relative : NormError::Absolute);
    if (deviation > _alphaM)
        _lastMagDisturbance = t;
    else if (_generation == 8 && _staticFlag != 0)
    {
        // The field's inclination is tested only while the sensor is static.
        const double s = a.normalized().cross(m.normalized()).norm();
        if (std::abs(s - _sinRef) > _sinAlphaAngle)
            _lastMagDisturbance = t;
    }
    _magDisturbed = isHeld(t, _lastMagDisturbance, _tM);
    if (!_magDisturbed && _generation == 5)
    {
        const Eigen::Vector3d expected = a.cross(mPred);
        // Compares a x mPred with a x m; equal fields give 0. The negated comparison makes a NaN
        // count as disturbed. No time is stored, so this test acts on the present pass alone.
        _magDisturbed = !(std::abs(expected.squaredNorm() - a.cross(m).dot(expected)) < _alphaC);
    }
    // Locked, a disturbed magnetometer keeps its reading and its static noise.
    if (_magDisturbed && !(_generation == 8 && _lockedMode.isLocked()))
    {
        m = mPred;
        _magNoise = _rdDyn;
    }
    else
        _magNoise =
            undisturbedNoise(_rdStat, _rdDyn, deviation, _alphaM,
                             _generation >= 7 ? Weighting::Switched : Weighting::Interpolated);
}

// Fills the solver's arrays from the readings, noises and rates, runs one step and takes over the
// new quaternion.
void AgmAttitudeBlock::step(const CvxMatrixXd& gyro, const Eigen::Vector3d& a,
                            const Eigen::Vector3d& m)
{
    for (int i = 0; i < 3; ++i)
    {
        _z[i] = a(i);
        _z[3 + i] = m(i);
    }
    // v8 keeps the static matrix's other blocks; the others keep zeros.
    if (_generation == 8)
        _measurementNoise = _rdStat;
    // The blocks follow the order of _z: accelerometer first, magnetometer second.
    _measurementNoise.topLeftCorner<3, 3>() = _accNoise.topLeftCorner<3, 3>();
    _measurementNoise.bottomRightCorner<3, 3>() = _magNoise.bottomRightCorner<3, 3>();
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            _R[i][j] = _measurementNoise(i, j);
    _u[0][0] = _dt;
    for (int i = 0; i < 3; ++i)
        _u[1][i] = gyro(0, i);
    if (_generation == 8)
    {
        _u[2][0] = _lockedMode.getLocked();
        for (int i = 0; i < 3; ++i)
            _u[3 + i][0] = _lockedMode.getMagCorrection()(i);
    }
    const ProcessNoise rule = _generation == 5   ? ProcessNoise::Plain
                              : _generation == 6 ? ProcessNoise::StaticFlag
                                                 : ProcessNoise::StaticInnovation;
    // Still the accelerometer part of the previous step's innovation, because the solver writes
    // the new one further down.
    const double innovation = Eigen::Map<const Eigen::Vector3d>(_innovation).norm();
    // The factor before the rule is dt squared over 4: a step of 0.01 s gives 0.000025.
    const double scale =
        _dt * 0.25 * _dt *
        processNoiseScale(rule,
                          {_staticFlag != 0, _saturated, _accDisturbed || _magDisturbed, innovation,
                           _generation == 8 ? _innovationThreshold : 0.1},
                          _qCoeff);
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
            _Q[i][j] = _qd(i, j) * scale;
        // The solver changes _x in place, so each step starts again from the normalised state.
        _x[i] = _state(i);
    }
    // Stage 0 on the first step after a reset makes the model store the references. Generation 8
    // passes six input rows because the lock flag and field correction lie in rows 2 to 5.
    _estimator->step(4, 6, _x, _P.get(), _Q.get(), _R.get(), 0, _z, _innovation,
                     _estimatorStarted ? 1 : 0, nullptr, _ref6, _generation == 8 ? 6 : 2, _u.get());
    _estimatorStarted = true;
    _state = Eigen::Map<const Eigen::Vector4d>(_x);
    // The correction does not keep the quaternion at unit length, which the rotations formed from
    // it rely on.
    _state /= _state.norm();
}

// Sends the results with one common stamp. The attitude is relative to the pose during collection,
// unless the absolute reference puts the measured starting frame in front of it.
void AgmAttitudeBlock::sendOutputs(double t)
{
    using RowMajor3 = Eigen::Matrix<double, 3, 3, Eigen::RowMajor>;
    const Eigen::Matrix3d r = AgmModel::rotation(_state);
    const bool absolute = _absoluteReference && _absoluteReference->get();
    Eigen::Map<RowMajor3>(_attitude->data().data()) = absolute ? _absoluteAttitude * r : r;
    // The proper acceleration is turned out of the sensor frame by r, whereas the magnetic
    // perturbation below is sent in sensor axes.
    Eigen::Map<Eigen::RowVector3d>(_properAccOut->data().data()) = (r * _properAcc).transpose();
    Eigen::Map<Eigen::RowVector3d>(_magPerturbationOut->data().data()) =
        _magPerturbation.transpose();
    _accFlag->data()(0, 0) = _accDisturbed ? 1.0 : 0.0;
    _magFlag->data()(0, 0) = _magDisturbed ? 1.0 : 0.0;
    _attitude->flush(t);
    _properAccOut->flush(t);
    _magPerturbationOut->flush(t);
    _accFlag->flush(t);
    _magFlag->flush(t);
    if (_lockedOut)
    {
        _lockedOut->data()(0, 0) = _lockedMode.getLocked();
        _lockedOut->flush(t);
    }
    if (_quaternionOut)
    {
        CvxMatrixXd& q = _quaternionOut->data();
        if (q.rows() != 4 || q.cols() != 1)
            q.resize(4, 1);
        Eigen::Map<Eigen::Vector4d>(q.data()) = _state;
        _quaternionOut->flush(t);
    }
}
