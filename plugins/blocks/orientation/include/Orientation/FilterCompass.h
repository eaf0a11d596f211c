// Heading, elevation in the x-z plane and norm of a field vector, as one row.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

class FilterCompass : public Weft::Core::Filter
{
public:
    explicit FilterCompass(const std::string& name);
    ~FilterCompass() override;

    WEFT_BLOCK_TYPE(FilterCompass)
    void processData() override;

private:
    Weft::Core::OutputPin<CvxMatrixXd> _out;
    Weft::Core::InputPin<CvxMatrixXd> _field;
};
