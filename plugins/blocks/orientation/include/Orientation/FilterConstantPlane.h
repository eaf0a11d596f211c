// The angle by which the magnetic field turned about a fixed plane normal
// since the reference field, and the rotation by that angle. "reference"
// takes the plane from its properties and the next field as the reference.
#pragma once

#include "Orientation/ConstPlaneComputer.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <atomic>
#include <string>

class FilterConstantPlane : public Weft::Core::Filter
{
public:
    explicit FilterConstantPlane(const std::string& name);
    ~FilterConstantPlane() override;

    WEFT_BLOCK_TYPE(FilterConstantPlane)
    void processData() override;

private:
    void onReference();

    Weft::Core::InputPin<CvxMatrixXd> _mag;
    Weft::Core::OutputPin<CvxMatrixXd> _angle;
    Weft::Core::OutputPin<CvxMatrixXd> _attitude;
    Weft::Core::RangeProperty<double> _planeX;
    Weft::Core::RangeProperty<double> _planeY;
    Weft::Core::RangeProperty<double> _planeZ;
    Weft::Core::CommandProperty _reference;
    ConstPlaneComputer _plane;
    std::atomic<bool> _newPlane{true};
    std::atomic<bool> _newReference{true};
};
