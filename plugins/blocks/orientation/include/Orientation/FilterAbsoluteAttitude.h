// A relative attitude re-expressed in the Earth frame that the last new pair
// of accelerometer and magnetometer triads measured.
#pragma once

#include "Orientation/AbsoluteAttitudeComputer.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

class FilterAbsoluteAttitude : public Weft::Core::Filter
{
public:
    explicit FilterAbsoluteAttitude(const std::string& name);
    ~FilterAbsoluteAttitude() override;

    WEFT_BLOCK_TYPE(FilterAbsoluteAttitude)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _acc;
    Weft::Core::InputPin<CvxMatrixXd> _mag;
    Weft::Core::InputPin<CvxMatrixXd> _relative;
    Weft::Core::OutputPin<CvxMatrixXd> _absolute;
    AbsoluteAttitudeComputer _computer;
    // The Earth frame, row-major.
    double _earth[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
