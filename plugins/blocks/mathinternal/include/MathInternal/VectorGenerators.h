// Sources of constants set through properties: a 3x3 frame whose third column
// is the cross product of the first two, and a 3-vector. Their commands
// ("Orthonormalize", "normalize") run under the flow's pause lock, so a pass
// sees all old or all new values.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <string>

class FilterRotationMatrixGenerator : public Weft::Core::Filter
{
public:
    explicit FilterRotationMatrixGenerator(const std::string& name);
    ~FilterRotationMatrixGenerator() override;

    WEFT_BLOCK_TYPE(FilterRotationMatrixGenerator)
    void processData() override;

private:
    void orthonormalize();

    Weft::Core::OutputPin<CvxMatrixXd> _out;
    // x1 x2 x3 y1 y2 y3.
    Weft::Core::RangeProperty<double> _x1, _x2, _x3, _y1, _y2, _y3;
    Weft::Core::CommandProperty _orthonormalize;
};

class FilterVector3Generator : public Weft::Core::Filter
{
public:
    explicit FilterVector3Generator(const std::string& name);
    ~FilterVector3Generator() override;

    WEFT_BLOCK_TYPE(FilterVector3Generator)
    void processData() override;

private:
    void normalize();

    Weft::Core::OutputPin<CvxMatrixXd> _out;
    Weft::Core::RangeProperty<double> _x, _y, _z;
    Weft::Core::CommandProperty _normalize;
};
