// Scores how undisturbed the surroundings are against a reference moment:
// the norms of the accelerometer and magnetometer triads and the angle
// between them. "Score" rows: total, acc, mag, angle, gyro (always 1);
// column 0 the score, column 1 its decision against the threshold.
#pragma once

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

class FilterStaticMode : public Weft::Core::Filter
{
public:
    explicit FilterStaticMode(const std::string& name);
    ~FilterStaticMode() override;

    WEFT_BLOCK_TYPE(FilterStaticMode)
    void processData() override;

private:
    // Zero until taken, which scores 0 by the near-zero rule.
    struct Triad
    {
        double vector[3] = {0, 0, 0};
        double norm = 0.0;
    };

    void onReference();
    // The pin's 1x3 row, consumed; false when none or another shape.
    static bool takeRow(Weft::Core::InputPin<CvxMatrixXd>& pin, Triad& triad, double& time);
    static double normScore(const Triad& measured, const Triad& reference);
    static double angleBetween(const Triad& a, const Triad& b);

    Weft::Core::InputPin<CvxMatrixXd> _acc;
    Weft::Core::InputPin<CvxMatrixXd> _mag;
    Weft::Core::InputPin<CvxMatrixXd> _gyro;
    Weft::Core::OutputPin<CvxMatrixXd> _score;
    Weft::Core::ValueProperty<bool> _useAcc;
    Weft::Core::ValueProperty<bool> _useMag;
    Weft::Core::ValueProperty<bool> _useCosGB;
    Weft::Core::ValueProperty<bool> _useGyr;
    Weft::Core::RangeProperty<double> _thresholdAll;
    Weft::Core::RangeProperty<double> _thresholdAcc;
    Weft::Core::RangeProperty<double> _thresholdMag;
    Weft::Core::RangeProperty<double> _thresholdCosGB;
    Weft::Core::RangeProperty<double> _thresholdGyr;
    Weft::Core::CommandProperty _reference;

    std::atomic<bool> _takeReference{true};
    Triad _accReference;
    Triad _magReference;
    // Radians; no angle score until both triads came with a reference asked.
    double _referenceAngle = 0.0;
    bool _hasAngleReference = false;
};
