// The attitude matrix of an external inertial unit, turned half a turn about
// y into this plug-in's frame, relative to a reference: the first matrix
// after construction or after "Reference". The command runs while the flow
// is paused, so its flag needs no lock of its own.
#pragma once

#include "Orientation/RelativeAttitudeComputer.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

class FilterXSENSAttitude : public Weft::Core::Filter
{
public:
    explicit FilterXSENSAttitude(const std::string& name);
    ~FilterXSENSAttitude() override;

    WEFT_BLOCK_TYPE(FilterXSENSAttitude)
    void processData() override;

private:
    void onReference();

    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
    Weft::Core::CommandProperty _reference;
    // The last input in this plug-in's frame, row-major.
    double _converted[9] = {};
    RelativeAttitudeComputer _computer;
    bool _takeReference = true;
};
