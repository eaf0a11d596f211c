// Scaling of every element by a power of ten or two ("Mode", "Shift"): to
// fixed point, rounded to 32-bit integers, or back to floating point. The
// factor is kept by the property callbacks, so a pass computes no power.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/FunctorBlockPasses.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/RangeProperty.h"

#include <string>

class FixedPointScaling : public Weft::Blocks::UnaryMatrixBlock
{
protected:
    // toFixed: multiply and round; else divide.
    FixedPointScaling(const std::string& name, bool toFixed);
    ~FixedPointScaling() override;

    void compute(const CvxMatrixXd& input, Weft::Blocks::MatrixOutput& output) override;

private:
    void updateFactor();

    const bool _toFixed;
    Weft::Core::EnumProperty<std::string> _mode;
    Weft::Core::RangeProperty<int> _shift;
    double _factor = 1.0;
};

class FilterCWiseToFixedPoint : public FixedPointScaling
{
public:
    explicit FilterCWiseToFixedPoint(const std::string& name);
    ~FilterCWiseToFixedPoint() override;

    WEFT_BLOCK_TYPE(FilterCWiseToFixedPoint)
};

class FilterCWiseToFloatingPoint : public FixedPointScaling
{
public:
    explicit FilterCWiseToFloatingPoint(const std::string& name);
    ~FilterCWiseToFloatingPoint() override;

    WEFT_BLOCK_TYPE(FilterCWiseToFloatingPoint)
};
