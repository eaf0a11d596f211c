/*
 * Scores how closely the current accelerometer and magnetometer triads match a stored reference,
 * to tell whether the sensor is still. The norms and the angle between the triads each give a
 * score from 0 to 1. The 5 x 2 output holds scores in column 0 and decisions in column 1; row 0
 * combines the rows below it.
 */
#include "Orientation/FilterStaticMode.h"

#include "Orientation/TriadInput.h"
#include "Weft/Blocks/MathFunctions.h"
#include "Weft/Blocks/PropertyRange.h"

#include <algorithm>
#include <cmath>

namespace
{

const double StaticNearZero = 0.01;
// The angle change that takes the angle score to 0, about pi / 4.
const double StaticAngleSpan = 0.7854;

double decision(double score, double threshold)
{
    // Strictly greater: a score of 0.8 fails a threshold of 0.8, and no score passes a threshold
    // of 1.
    return score > threshold ? 1.0 : 0.0;
}

} // namespace

FilterStaticMode::FilterStaticMode(const std::string& name)
    : Filter(name, true), _acc("3a", this), _mag("3m", this), _gyro("3g", this),
      _score("Score", this), _useAcc("UseAcc", &properties()), _useMag("UseMag", &properties()),
      _useCosGB("UseCosGB", &properties()), _useGyr("UseGyr", &properties()),
      _thresholdAll("ThresholdAll", &properties()), _thresholdAcc("ThresholdAcc", &properties()),
      _thresholdMag("ThresholdMag", &properties()),
      _thresholdCosGB("ThresholdCosGB", &properties()),
      _thresholdGyr("ThresholdGyr", &properties()), _reference("Reference", &properties())
{
    for (auto* pin : {&_acc, &_mag, &_gyro})
        pin->setIsBlocking(false);
    _score.data() = CvxMatrixXd::Zero(5, 2);
    for (auto* use : {&_useAcc, &_useMag, &_useCosGB, &_useGyr})
        use->set(true);
    for (auto* threshold :
         {&_thresholdAll, &_thresholdAcc, &_thresholdMag, &_thresholdCosGB, &_thresholdGyr})
        Weft::Blocks::setRange(*threshold, 0.0, 1.0, 0.01, 0.8);
    _reference.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &FilterStaticMode::onReference));
}

FilterStaticMode::~FilterStaticMode() = default;

void FilterStaticMode::onReference()
{
    _takeReference = true;
}

bool FilterStaticMode::takeRow(Weft::Core::InputPin<CvxMatrixXd>& pin, Triad& triad, double& time)
{
    if (!Orientation::takeTriadRow(pin, triad.vector, time))
        return false;
    const double* v = triad.vector;
    triad.norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return true;
}

double FilterStaticMode::normScore(const Triad& measured, const Triad& reference)
{
    // Keeps a near-zero norm out of the ratio, where it would be mostly noise or a division by
    // zero.
    if (measured.norm <= StaticNearZero || reference.norm <= StaticNearZero)
        return 0.0;
    // Smaller over larger, so the score cannot exceed 1 and both directions count alike: against a
    // reference of 10, norms of 8 and 12.5 both score 0.8.
    return std::min(measured.norm, reference.norm) / std::max(measured.norm, reference.norm);
}

double FilterStaticMode::angleBetween(const Triad& a, const Triad& b)
{
    const double dot =
        a.vector[0] * b.vector[0] + a.vector[1] * b.vector[1] + a.vector[2] * b.vector[2];
    // Clamped: parallel triads can round their cosine past 1.
    return clamped_acos(dot / (a.norm * b.norm));
}

void FilterStaticMode::processData()
{
    double accScore = 0.0, magScore = 0.0, angleScore = 0.0, time = 0.0;
    // Read once, so both triads and the angle follow the same decision within this call.
    const bool takeReference = _takeReference;
    Triad a, m;
    const bool accPresent = takeRow(_acc, a, time);
    if (accPresent)
    {
        if (takeReference)
            _accReference = a;
        accScore = normScore(a, _accReference);
    }
    const bool magPresent = takeRow(_mag, m, time);
    if (magPresent)
    {
        if (takeReference)
            _magReference = m;
        magScore = normScore(m, _magReference);
    }
    // The value is consumed but not used: row 4 gets a fixed score of 1.
    if (_gyro.updateData())
        _gyro.data(true);
    // Returning before the request is cleared keeps it pending until a triad arrives.
    if (!accPresent && !magPresent)
        return;
    if (accPresent && magPresent)
    {
        if (takeReference)
        {
            _referenceAngle = angleBetween(_accReference, _magReference);
            _hasAngleReference = true;
        }
        // Until a reference has been taken with both triads present, the angle score stays 0.
        if (_hasAngleReference)
        {
            // The change is capped so that the score stops at 0. A change of 0.2618 gives (0.7854
            // - 0.2618) / 0.7854, about 0.67.
            const double change =
                std::min(std::abs(angleBetween(a, m) - _referenceAngle), StaticAngleSpan);
            angleScore = (StaticAngleSpan - change) / StaticAngleSpan;
        }
    }
    _takeReference = false;

    CvxMatrixXd& score = _score.data();
    score(1, 0) = accScore;
    score(2, 0) = magScore;
    score(3, 0) = angleScore;
    score(4, 0) = 1.0;
    // A switched-off score counts as 1 in the product and in its decision, while column 0 still
    // shows the measured value. With scores of 0.9, 0.5 and 1 and the magnetometer off, row 0 gets
    // 0.9 and row 2 still shows 0.5.
    const double countedAcc = _useAcc.get() ? accScore : 1.0;
    const double countedMag = _useMag.get() ? magScore : 1.0;
    const double countedAngle = _useCosGB.get() ? angleScore : 1.0;
    score(0, 0) = countedMag * countedAcc * countedAngle;
    score(0, 1) = decision(score(0, 0), _thresholdAll.get());
    score(1, 1) = decision(countedAcc, _thresholdAcc.get());
    score(2, 1) = decision(countedMag, _thresholdMag.get());
    score(3, 1) = decision(countedAngle, _thresholdCosGB.get());
    score(4, 1) = decision(1.0, _thresholdGyr.get());
    _score.flush(time);
}
