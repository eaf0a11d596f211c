// A set/clear memory. Its state is the property "Data", which the user may
// also write; with "Impulse" it speaks only when an input changes the state.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

class FilterLatch : public Weft::Core::Filter
{
public:
    explicit FilterLatch(const std::string& name);
    ~FilterLatch() override;

    WEFT_BLOCK_TYPE(FilterLatch)
    void processData() override;

private:
    Weft::Core::ValueProperty<bool> _data;
    Weft::Core::ValueProperty<bool> _impulse;
    Weft::Core::InputPin<CvxMatrixXd> _set;
    Weft::Core::InputPin<CvxMatrixXd> _clear;
    Weft::Core::OutputPin<CvxMatrixXd> _value;
    // Time of the last input that counted as true.
    double _stateTime = 0.0;
};
