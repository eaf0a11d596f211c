// Attitude quaternion from gyrometer, accelerometer and magnetometer triads
// by the SO(3) complementary filter, paced by the gyrometer. A dead band with
// a stability count stops the output while the attitude stands still.
// Observers run in the setting thread and touch only atomics; the pass reads
// properties under their locks.
#pragma once

#include "Orientation/SO3AttitudeComputer.h"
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

class FilterSO3Attitude : public Weft::Core::Filter
{
public:
    explicit FilterSO3Attitude(const std::string& name);
    ~FilterSO3Attitude() override;

    WEFT_BLOCK_TYPE(FilterSO3Attitude)
    void processData() override;

private:
    void onParameterChanged();
    void onDeadbandChanged();
    void onReset();
    void takeControlInputs();
    // Sends q unless the attitude has stood within the dead band long enough.
    void send(const double* q, double when);

    Weft::Core::InputPin<CvxMatrixXd> _acc;
    Weft::Core::InputPin<CvxMatrixXd> _mag;
    Weft::Core::InputPin<CvxMatrixXd> _gyro;
    Weft::Core::InputPin<CvxMatrixXd> _accReference;
    Weft::Core::InputPin<CvxMatrixXd> _magReference;
    Weft::Core::InputPin<CvxMatrixXd> _weights;
    Weft::Core::InputPin<CvxMatrixXd> _reset;
    Weft::Core::OutputPin<CvxMatrixXd> _attitude;
    Weft::Core::RangeProperty<double> _frequency;
    Weft::Core::RangeProperty<double> _accWeight;
    Weft::Core::RangeProperty<double> _magWeight;
    Weft::Core::RangeProperty<double> _deadbandDegrees;
    Weft::Core::RangeProperty<int> _stability;
    Weft::Core::CommandProperty _resetCommand;
    Weft::Core::ValueProperty<bool> _useTimestamp;

    SO3AttitudeComputer _computer;
    std::atomic<bool> _reloadParameters{true};
    std::atomic<bool> _resetRequested{true};
    // Radians.
    std::atomic<double> _deadband{0.0};
    std::atomic<int> _stableCount{0};
    double _lastSent[4] = {1, 0, 0, 0};
    double _previousGyroTime = -1.0;
};
