// The rotation matrix of the last time step of an angular rate, by Rodrigues'
// formula (first order for a vanishing rate); rotations are not accumulated.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <atomic>
#include <string>

class FilterOmegaToMatrix : public Weft::Core::Filter
{
public:
    explicit FilterOmegaToMatrix(const std::string& name);
    ~FilterOmegaToMatrix() override;

    WEFT_BLOCK_TYPE(FilterOmegaToMatrix)
    void processData() override;

private:
    void onClear();

    Weft::Core::InputPin<CvxMatrixXd> _omega;
    Weft::Core::OutputPin<CvxMatrixXd> _rotation;
    Weft::Core::CommandProperty _clear;

    // -1 until the first value; "Clear" writes it from the setting thread.
    std::atomic<double> _previousTime{-1.0};
};
