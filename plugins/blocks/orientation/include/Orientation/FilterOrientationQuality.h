// Rates, 0 or 1, how far the sensor data can be trusted for orientation: the
// environment by the field's magnitude against its reference, the gesture by
// the acceleration's magnitude or by gyrometer saturation, per "Mode". The
// references are the first rows after construction or "Reference".
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <atomic>
#include <string>

class FilterOrientationQuality : public Weft::Core::Filter
{
public:
    explicit FilterOrientationQuality(const std::string& name);
    ~FilterOrientationQuality() override;

    WEFT_BLOCK_TYPE(FilterOrientationQuality)
    void processData() override;

private:
    // A triad compared with its reference, taken first when asked for.
    struct NormReference
    {
        double vector[3] = {0, 0, 0};
        double norm = 0.0;
        std::atomic<bool> requested{true};
    };

    void onReference();
    static double score(NormReference& reference, const double* v, double threshold);

    Weft::Core::InputPin<CvxMatrixXd> _acc;
    Weft::Core::InputPin<CvxMatrixXd> _mag;
    Weft::Core::InputPin<CvxMatrixXd> _gyro;
    Weft::Core::OutputPin<CvxMatrixXd> _envQuality;
    Weft::Core::OutputPin<CvxMatrixXd> _gestQuality;
    Weft::Core::ValueProperty<bool> _useAcc;
    Weft::Core::ValueProperty<bool> _useMag;
    Weft::Core::ValueProperty<bool> _useCosGB;
    Weft::Core::ValueProperty<bool> _useGyr;
    Weft::Core::RangeProperty<double> _thresholdAcc;
    Weft::Core::RangeProperty<double> _thresholdMag;
    Weft::Core::RangeProperty<double> _thresholdCosGB;
    Weft::Core::RangeProperty<double> _thresholdGyr;
    Weft::Core::RangeProperty<double> _saturationGyro;
    Weft::Core::EnumProperty<std::string> _mode;
    Weft::Core::CommandProperty _reference;

    NormReference _accReference;
    NormReference _magReference;
    std::atomic<bool> _angleRequested{true};
    // Radians; stored for "UseCosGB", which no score reads yet.
    double _referenceAngle = 0.0;
};
