// Samples a data stream when a trigger stream fires: sends the data value of
// the pass, or its linear interpolation at the trigger's time stamp.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterTriggeredData : public Core::Filter
{
public:
    explicit FilterTriggeredData(const std::string& name);

    WEFT_BLOCK_TYPE(FilterTriggeredData)
    void processData() override;

private:
    // Runs with the flow paused.
    void onReset() { _hasPrevious = false; }
    void sendInterpolated(double when);

    Core::InputPin<CvxMatrixXd> _in;
    Core::InputPin<CvxMatrixXd> _top;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::CommandProperty _reset;
    Core::ValueProperty<bool> _interpolate;

    CvxMatrixXd _previous;
    double _previousTime = 0.0;
    CvxMatrixXd _current;
    double _currentTime = 0.0;
    // The previous value came in the pass just before.
    bool _hasPrevious = false;
};

} // namespace Blocks
} // namespace Weft
