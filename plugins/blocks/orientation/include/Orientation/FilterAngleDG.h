// Attitude from an accelerometer and a magnetometer triad by a fit of yaw,
// pitch and roll with selectable angles and weights, relative to the first
// result or to the one after "Reference". Observers run in the setting
// thread; the fit's settings change only while the flow is paused.
#pragma once

#include "Orientation/AngleDGComputer.h"
#include "Orientation/ComplementaryCoefficients.h"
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

class FilterAngleDG : public Weft::Core::Filter
{
public:
    explicit FilterAngleDG(const std::string& name);
    ~FilterAngleDG() override;

    WEFT_BLOCK_TYPE(FilterAngleDG)
    void processData() override;

private:
    void onAxisChanged();
    void onCoefAccChanged();
    void onCoefMagChanged();
    void onReference();

    Weft::Core::InputPin<CvxMatrixXd> _acc;
    Weft::Core::InputPin<CvxMatrixXd> _mag;
    Weft::Core::OutputPin<CvxMatrixXd> _angle;
    Weft::Core::ValueProperty<bool> _yaw;
    Weft::Core::ValueProperty<bool> _pitch;
    Weft::Core::ValueProperty<bool> _roll;
    Weft::Core::RangeProperty<double> _coefAcc;
    Weft::Core::RangeProperty<double> _coefMag;
    Weft::Core::CommandProperty _reference;
    ComplementaryCoefficients _coefficients;
    AngleDGComputer _fit;
    RelativeAttitudeComputer _relative;
    std::atomic<bool> _takeReference{true};
};
