// Measures how an attitude estimator converges once motion has stopped: it
// records error angles with their time stamps and reports the final error
// (the mean of the last quarter) and when the error settled into a band
// around it. The histories grow while recording, until "reset".
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <atomic>
#include <string>
#include <vector>

class FilterConvergenceTime : public Weft::Core::Filter
{
public:
    explicit FilterConvergenceTime(const std::string& name);
    ~FilterConvergenceTime() override;

    WEFT_BLOCK_TYPE(FilterConvergenceTime)
    // std::out_of_range when fewer time stamps than errors were recorded
    // and the scan needs one that is missing.
    void processData() override;

private:
    void onReset();
    // True when the errors are recorded and a new one was appended.
    bool record();
    // T[i - 1] - T[0] for the newest error outside the band that follows
    // one inside it, scanning from the newest; 0 when there is none.
    double convergenceTime(double final, double threshold) const;

    Weft::Core::InputPin<CvxMatrixXd> _errorAngle;
    Weft::Core::InputPin<CvxMatrixXd> _motionStopped;
    Weft::Core::InputPin<CvxMatrixXd> _timeStamp;
    Weft::Core::OutputPin<CvxMatrixXd> _convergenceTime;
    Weft::Core::OutputPin<CvxMatrixXd> _finalAngle;
    Weft::Core::RangeProperty<double> _threshold;
    Weft::Core::RangeProperty<double> _maximumAccuracy;
    Weft::Core::CommandProperty _reset;

    std::vector<double> _errors;
    std::vector<double> _times;
    bool _recording = false;
    std::atomic<bool> _resetRequested{false};
};
