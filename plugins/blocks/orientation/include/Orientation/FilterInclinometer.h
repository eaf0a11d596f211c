// Pitch and roll of an accelerometer triad, each an angle to the horizontal
// plane.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

class FilterInclinometer : public Weft::Core::Filter
{
public:
    explicit FilterInclinometer(const std::string& name);
    ~FilterInclinometer() override;

    WEFT_BLOCK_TYPE(FilterInclinometer)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _acc;
    Weft::Core::OutputPin<CvxMatrixXd> _pitch;
    Weft::Core::OutputPin<CvxMatrixXd> _roll;
};
