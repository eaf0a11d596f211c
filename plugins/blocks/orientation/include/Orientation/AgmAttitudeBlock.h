// Attitude of a sensor from accelerometer, magnetometer and gyrometer triads
// by a square-root Kalman filter on a unit quaternion: the pass shared by the
// four generations of the AGM attitude block, each generation's rules
// chosen at construction. The frame is the sensor's own, averaged over a
// start-up window during which it should be still; a sensor judged disturbed
// is replaced by its prediction. The tuning comes from a ".par" file.
// Property callbacks run while the flow is paused, so the members they touch
// need no lock of their own.
#pragma once

#include "Orientation/AgmDisturbance.h"
#include "Orientation/AgmLockedMode.h"
#include "Orientation/AgmProblemBase.h"
#include "Orientation/RowMatrix.h"
#include "Orientation/SquareRootKalmanSolver.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <Eigen/Core>

#include <cstdint>
#include <memory>
#include <string>

class AgmAttitudeBlock : public Weft::Core::Filter
{
public:
    ~AgmAttitudeBlock() override;
    void processData() override;

protected:
    // generation: 5 to 8.
    AgmAttitudeBlock(const std::string& name, int generation);

private:
    using Matrix6 = Eigen::Matrix<double, 6, 6>;
    using MatrixPin = Weft::Core::InputPin<CvxMatrixXd>;
    using OutPin = Weft::Core::OutputPin<CvxMatrixXd>;

    void onInitTime();
    void onRef();
    // Reads the settings file into a fresh problem and adopts it whole; on
    // failure (the file, or a matrix of the wrong shape) the tuning and the
    // state stay as they were.
    void loadSettings();
    void reset(bool reloadInitTime);
    // Takes the flags of the pass; false when a flag has too few elements.
    bool takeFlags();
    // The start-up window; false when the pass ends in it.
    bool collectReference(double t, const Eigen::Vector3d& a, const Eigen::Vector3d& m);
    void updateAccelerometer(double t, const Eigen::Vector3d& aPred, Eigen::Vector3d& a);
    void updateMagnetometer(double t, const Eigen::Vector3d& mPred, const Eigen::Vector3d& a,
                            Eigen::Vector3d& m);
    void step(const CvxMatrixXd& gyro, const Eigen::Vector3d& a, const Eigen::Vector3d& m);
    void sendOutputs(double t);
    // Says once why passes give no output while an input is not a 1x3 row.
    bool checkTriads(const CvxMatrixXd& gyro, const CvxMatrixXd& acc, const CvxMatrixXd& mag);
    // Says once which inputs have had no value for a while when another has
    // one.
    void reportMissingInputs();
    // At the first pass after the flow was stopped: what was told in the
    // last run is told again, and the patience starts anew.
    void startRunIfNew();

    const int _generation;
    std::unique_ptr<MatrixPin> _in3a, _in3m, _in3g, _inStatic, _inSaturation;
    std::unique_ptr<OutPin> _attitude, _properAccOut, _magPerturbationOut, _accFlag, _magFlag,
        _lockedOut, _quaternionOut;
    std::unique_ptr<Weft::Core::RangeProperty<int>> _initSeconds;
    std::unique_ptr<Weft::Core::RangeProperty<double>> _initTimeProperty;
    std::unique_ptr<Weft::Core::FileNameProperty> _settingsFile;
    std::unique_ptr<Weft::Core::ValueProperty<bool>> _absoluteReference;
    std::unique_ptr<Weft::Core::CommandProperty> _ref;

    std::unique_ptr<AgmProblemBase> _problem;
    std::unique_ptr<SquareRootKalmanSolver> _estimator;
    std::string _settingsPath;
    bool _initialized = false;
    bool _shapeReported = false; // until the three inputs are 1x3 again
    // Passes end for want of an input value, since _waitingSinceMs (the
    // time source's clock), until every input has one again.
    bool _waiting = false;
    std::int64_t _waitingSinceMs = 0;
    bool _missingReported = false; // until every input has a value again
    // The flow's stop count at the last pass.
    std::uint64_t _flowStops = 0;
    bool _referenceReady = false;
    int _sampleCount = 0;
    double _initTime;
    double _firstTime = 0.0;
    double _lastTime = 0.0;
    // Whether a pass time exists since construction.
    bool _hasLastTime = false;
    double _dt = 0.0;
    double _alphaA = 0.0, _alphaM = 0.0, _alphaC = 0.0, _tA = 0.0, _tM = 0.0, _qCoeff = 0.0;
    double _sinAlphaAngle = 0.0, _lockAngle = 0.0, _lockDelay = 0.0, _innovationThreshold = 0.0;
    bool _accDisturbed = false;
    bool _magDisturbed = false;
    double _lastAccDisturbance = -1.0;
    double _lastMagDisturbance = -1.0;
    double _staticFlag = 0.0;
    bool _saturated = false;
    Eigen::Vector4d _state = Eigen::Vector4d::Zero();
    Eigen::Vector3d _accRef = Eigen::Vector3d::Zero();
    Eigen::Vector3d _magRef = Eigen::Vector3d::Zero();
    Eigen::Vector3d _properAcc = Eigen::Vector3d::Zero();
    Eigen::Vector3d _magPerturbation = Eigen::Vector3d::Zero();
    Eigen::Matrix3d _absoluteAttitude = Eigen::Matrix3d::Zero();
    double _sinRef = 0.0;
    AgmLockedMode _lockedMode;
    Matrix6 _rdDyn = Matrix6::Zero();
    Matrix6 _rdStat = Matrix6::Zero();
    Eigen::Matrix4d _qd = Eigen::Matrix4d::Zero();
    Matrix6 _measurementNoise = Matrix6::Zero();
    Matrix6 _accNoise = Matrix6::Zero();
    Matrix6 _magNoise = Matrix6::Zero();
    // The estimator's row-pointer arrays.
    double _x[4] = {};
    RowMatrix _P;
    RowMatrix _Q;
    RowMatrix _R;
    RowMatrix _u;
    double _ref6[6] = {};
    double _z[6] = {};
    double _innovation[6] = {};
    bool _estimatorStarted = false;
};
