// Attitude from an accelerometer and a magnetometer triad: the full frame in
// the static modes, a rotation about one axis measured in a plane in the
// dynamic ones, relative to a reference taken on "Reference". The command
// and the observers run in the setting thread; the request is atomic.
#pragma once

#include "Orientation/AbsoluteAttitudeComputer.h"
#include "Orientation/ComplementaryCoefficients.h"
#include "Orientation/ConstPlaneComputer.h"
#include "Orientation/RelativeAttitudeComputer.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <atomic>
#include <string>

class FilterAttitude : public Weft::Core::Filter
{
public:
    explicit FilterAttitude(const std::string& name);
    ~FilterAttitude() override;

    WEFT_BLOCK_TYPE(FilterAttitude)
    void processData() override;

private:
    void onModeChanged();
    void onCoefAccChanged();
    void onCoefMagChanged();
    void onReference();
    // false when the field gives no angle in the mode's plane.
    bool computeDynamic(unsigned mode, const double* a, const double* m, double* out);

    Weft::Core::InputPin<CvxMatrixXd> _acc;
    Weft::Core::InputPin<CvxMatrixXd> _mag;
    Weft::Core::OutputPin<CvxMatrixXd> _attitude;
    Weft::Core::EnumProperty<std::string> _mode;
    Weft::Core::RangeProperty<double> _coefAcc;
    Weft::Core::RangeProperty<double> _coefMag;
    Weft::Core::CommandProperty _reference;
    ComplementaryCoefficients _coefficients;
    AbsoluteAttitudeComputer _absolute;
    RelativeAttitudeComputer _relative;
    ConstPlaneComputer _plane;
    std::atomic<bool> _takeReference{false};
};
