// The ideal unit accelerometer and magnetometer triads of a sensor at the
// given yaw, pitch and roll in degrees, the field inclined 60 degrees.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

class Filter3a3mGenerator : public Weft::Core::Filter
{
public:
    explicit Filter3a3mGenerator(const std::string& name);
    ~Filter3a3mGenerator() override;

    WEFT_BLOCK_TYPE(Filter3a3mGenerator)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _yaw;
    Weft::Core::InputPin<CvxMatrixXd> _pitch;
    Weft::Core::InputPin<CvxMatrixXd> _roll;
    Weft::Core::OutputPin<CvxMatrixXd> _acc;
    Weft::Core::OutputPin<CvxMatrixXd> _mag;
};
