// A 3x3 matrix expressed in the last basis received, which stays in force
// until the next one. A basis of other than nine elements is ignored: it
// could not be chained with a 3x3 input.
#pragma once

#include "Orientation/ChangeOfBasisComputer.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

class FilterChangeOfBasis : public Weft::Core::Filter
{
public:
    explicit FilterChangeOfBasis(const std::string& name);
    ~FilterChangeOfBasis() override;

    WEFT_BLOCK_TYPE(FilterChangeOfBasis)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _basis;
    Weft::Core::InputPin<CvxMatrixXd> _input;
    Weft::Core::OutputPin<CvxMatrixXd> _output;
    // Stored with the flow; every nine-element basis is taken as orthonormal.
    Weft::Core::ValueProperty<bool> _orthonormal;
    ChangeOfBasisComputer _computer;
};
