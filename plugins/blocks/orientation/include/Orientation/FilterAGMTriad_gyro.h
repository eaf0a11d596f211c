// Attitude from gyrometer, accelerometer and magnetometer triads: the gyro
// propagates a quaternion, the gravity and field it predicts are blended with
// the measured ones by the gain "A", and the triad of the blend is the
// attitude. It is relative to the sensor at the end of an initialisation
// window that averages the references, or, with "Absolute Reference", to
// gravity and magnetic north. Fixed-size state: a pass allocates nothing.
#pragma once

#include "Orientation/AbsoluteAttitudeComputer.h"
#include "Orientation/RelativeAttitudeComputer.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <atomic>
#include <string>

class FilterAGMTriad_gyro : public Weft::Core::Filter
{
public:
    explicit FilterAGMTriad_gyro(const std::string& name);
    ~FilterAGMTriad_gyro() override;

    WEFT_BLOCK_TYPE(FilterAGMTriad_gyro)
    void processData() override;

private:
    void onInitTime();
    void onGain();
    void onResetRequest();
    void reset();
    // The three sensor rows, or false when one is not a row of three.
    bool takeSensors(double* a, double* m, double* w, double& t);
    // True once the window is closed: accumulates or closes it.
    bool updateWindow(const double* a, const double* m, double t);
    void propagate(const double* w);
    void send(const double* attitude, const double* a, const double* m);

    Weft::Core::CommandProperty _ref;
    Weft::Core::RangeProperty<double> _initTimeProperty;
    Weft::Core::RangeProperty<double> _gainProperty;
    Weft::Core::ValueProperty<bool> _absoluteReference;
    Weft::Core::InputPin<CvxMatrixXd> _acc;
    Weft::Core::InputPin<CvxMatrixXd> _mag;
    Weft::Core::InputPin<CvxMatrixXd> _gyro;
    Weft::Core::InputPin<CvxMatrixXd> _reset;
    Weft::Core::OutputPin<CvxMatrixXd> _attitudeQ;
    Weft::Core::OutputPin<CvxMatrixXd> _attitude;
    Weft::Core::OutputPin<CvxMatrixXd> _properAcceleration;
    Weft::Core::OutputPin<CvxMatrixXd> _magneticPerturbation;

    // Written by the property callbacks on the setting thread.
    std::atomic<double> _initTime{0.2};
    std::atomic<double> _gain{0.0005};
    std::atomic<bool> _resetRequested{false};

    double _q[4] = {1, 0, 0, 0};
    double _gravityRef[3] = {0, 0, 0};
    double _fieldRef[3] = {0, 0, 0};
    double _gravityNorm2 = 1.0;
    double _fieldNorm2 = 1.0;
    double _previousTime = 0.0;
    double _dt = 0.0;
    double _windowStart = 0.0;
    long _passCount = 0;
    bool _absolute = false;
    bool _initialised = false;
    bool _referencePending = true;
    AbsoluteAttitudeComputer _triad;
    RelativeAttitudeComputer _relative;
};
