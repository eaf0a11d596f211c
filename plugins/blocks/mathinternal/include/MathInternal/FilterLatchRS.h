// A set/reset memory with a direct and a complemented output, sent on every
// pass. Reset wins when both inputs are true.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

class FilterLatchRS : public Weft::Core::Filter
{
public:
    explicit FilterLatchRS(const std::string& name);
    ~FilterLatchRS() override;

    WEFT_BLOCK_TYPE(FilterLatchRS)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _set;
    Weft::Core::InputPin<CvxMatrixXd> _reset;
    Weft::Core::OutputPin<CvxMatrixXd> _state;
    Weft::Core::OutputPin<CvxMatrixXd> _stateNot;
    bool _latched = false;
};
