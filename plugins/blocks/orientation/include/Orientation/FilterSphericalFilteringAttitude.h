// Attitude from gyrometer, accelerometer and magnetometer triads by the
// spherical-filtering computer, paced by the gyrometer, with the computer's
// earth-frame directions, gyro rotation, cut-offs and deviation history.
// Observers run in the setting thread and only set flags; the pass reads
// properties under their locks.
#pragma once

#include "Orientation/SphericalFilteringComputer.h"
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

class FilterSphericalFilteringAttitude : public Weft::Core::Filter
{
public:
    explicit FilterSphericalFilteringAttitude(const std::string& name);
    ~FilterSphericalFilteringAttitude() override;

    WEFT_BLOCK_TYPE(FilterSphericalFilteringAttitude)
    void processData() override;

private:
    void onParameterChanged();
    void onReset();
    // Reset and status inputs, reset and parameters; returns the lambda to pass.
    double takeControlInputs();
    void send(double when);

    Weft::Core::InputPin<CvxMatrixXd> _acc;
    Weft::Core::InputPin<CvxMatrixXd> _mag;
    Weft::Core::InputPin<CvxMatrixXd> _gyro;
    Weft::Core::InputPin<CvxMatrixXd> _magStatus;
    Weft::Core::InputPin<CvxMatrixXd> _reset;
    Weft::Core::OutputPin<CvxMatrixXd> _attitude;
    Weft::Core::OutputPin<CvxMatrixXd> _accEarth;
    Weft::Core::OutputPin<CvxMatrixXd> _magEarth;
    Weft::Core::OutputPin<CvxMatrixXd> _gyroRotation;
    Weft::Core::OutputPin<CvxMatrixXd> _cutoffs;
    Weft::Core::OutputPin<CvxMatrixXd> _history;
    Weft::Core::RangeProperty<double> _frequency;
    Weft::Core::CommandProperty _resetCommand;
    Weft::Core::ValueProperty<bool> _useTimestamp;
    Weft::Core::ValueProperty<double> _filterGain;
    Weft::Core::RangeProperty<double> _lambdaGain;

    SphericalFilteringComputer _computer;
    std::atomic<bool> _reloadParameters{true};
    std::atomic<bool> _resetRequested{true};
    bool _magDisturbed = false;
    double _previousGyroTime = -1.0;
};
