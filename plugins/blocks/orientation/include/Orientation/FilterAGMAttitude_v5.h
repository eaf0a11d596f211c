// Attitude of a sensor from accelerometer, magnetometer and gyrometer triads
// by a square-root Kalman filter on a unit quaternion. The frame is the
// sensor's own, averaged over a start-up window during which it should be
// still; each sensor judged disturbed (norm off its reference for a while,
// or a field leaning the wrong way) is replaced by its prediction. The
// tuning comes from a ".par" file. Property callbacks run while the flow is
// paused, so the members they touch need no lock of their own.
#pragma once

#include "Orientation/ProblemAGM.h"
#include "Orientation/RowMatrix.h"
#include "Orientation/SquareRootKalmanSolver.h"

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <Eigen/Core>

#include <memory>
#include <string>

class FilterAGMAttitude_v5 : public Weft::Core::Filter
{
public:
    explicit FilterAGMAttitude_v5(const std::string& name);
    ~FilterAGMAttitude_v5() override;

    WEFT_BLOCK_TYPE(FilterAGMAttitude_v5)
    void processData() override;

private:
    using Matrix6 = Eigen::Matrix<double, 6, 6>;

    void onInitTime();
    void onRef();
    // Reads the settings file; Poco::IOException when it cannot be read,
    // Poco::DataFormatException when a matrix has the wrong shape, and then
    // the tuning and the state stay as they were.
    void loadSettings();
    void reset(bool reloadInitTime);
    // The accelerometer and magnetometer tests: each may replace its reading
    // by the prediction; they set the noise blocks of the pass.
    void updateAccelerometer(double t, const Eigen::Vector3d& aPred, Eigen::Vector3d& a);
    void updateMagnetometer(double t, const Eigen::Vector3d& mPred, const Eigen::Vector3d& a,
                            Eigen::Vector3d& m);
    void sendOutputs(double t);

    Weft::Core::InputPin<CvxMatrixXd> _in3a;
    Weft::Core::InputPin<CvxMatrixXd> _in3m;
    Weft::Core::InputPin<CvxMatrixXd> _in3g;
    Weft::Core::OutputPin<CvxMatrixXd> _attitude;
    Weft::Core::OutputPin<CvxMatrixXd> _properAccOut;
    Weft::Core::OutputPin<CvxMatrixXd> _magPerturbationOut;
    Weft::Core::OutputPin<CvxMatrixXd> _accFlag;
    Weft::Core::OutputPin<CvxMatrixXd> _magFlag;
    Weft::Core::RangeProperty<int> _initTimeProperty;
    Weft::Core::FileNameProperty _settingsFile;
    Weft::Core::CommandProperty _ref;

    std::unique_ptr<ProblemAGM> _problem;
    std::unique_ptr<SquareRootKalmanSolver> _estimator;
    std::string _settingsPath;
    bool _initialized = false;
    bool _referenceReady = false;
    int _sampleCount = 0;
    double _initTime = 2.0;
    double _firstTime = 0.0;
    double _lastTime = 0.0;
    double _dt = 0.0;
    double _alphaA = 0.0, _alphaM = 0.0, _alphaC = 0.0, _tA = 0.0, _tM = 0.0;
    bool _accDisturbed = false;
    bool _magDisturbed = false;
    double _lastAccDisturbance = -1.0;
    double _lastMagDisturbance = -1.0;
    Eigen::Vector4d _state = Eigen::Vector4d::Zero();
    Eigen::Vector3d _accRef = Eigen::Vector3d::Zero();
    Eigen::Vector3d _magRef = Eigen::Vector3d::Zero();
    Eigen::Vector3d _properAcc = Eigen::Vector3d::Zero();
    Eigen::Vector3d _magPerturbation = Eigen::Vector3d::Zero();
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
