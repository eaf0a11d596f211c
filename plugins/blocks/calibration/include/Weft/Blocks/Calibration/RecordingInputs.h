// Three row-aligned inputs of a recording: three-axis samples (N x 3),
// "inGyro" (N x 3) and "inTime" (N x 1).
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class RecordingInputs
{
public:
    RecordingInputs(Core::Filter* owner, const std::string& samplesName);

    // Waits until each pin holds a value (those taken stay held), then
    // consumes all three: true when their shapes fit. The values stay
    // readable until the next take.
    bool take();

    const CvxMatrixXd& samples() const { return *_samplesValue; }
    const CvxMatrixXd& gyro() const { return *_gyroValue; }
    const CvxMatrixXd& time() const { return *_timeValue; }
    // The samples' time stamp.
    double when() const { return _when; }

private:
    Core::InputPin<CvxMatrixXd> _samples;
    Core::InputPin<CvxMatrixXd> _gyro;
    Core::InputPin<CvxMatrixXd> _time;
    const CvxMatrixXd* _samplesValue = nullptr;
    const CvxMatrixXd* _gyroValue = nullptr;
    const CvxMatrixXd* _timeValue = nullptr;
    double _when = 0.0;
};

} // namespace Blocks
} // namespace Weft
