// Constant matrices for calibration: a printable checkerboard, the object
// points of a flat board and an identity matrix. Each is made again when a
// property changes and sent on every pass.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

// One output whose held value is sent again on every pass.
class GeneratorBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    GeneratorBlock(const std::string& name, const char* output);
    ImageOutputPin& output() { return _out; }

private:
    ImageOutputPin _out;
};

} // namespace Imaging

// An 8-bit board of (nbCornersLength + 1) x (nbCornersWidth + 1) squares,
// the top-left one white.
class FilterImagingCheckerboardGenerator : public Imaging::GeneratorBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingCheckerboardGenerator)
    explicit FilterImagingCheckerboardGenerator(const std::string& name);

private:
    void generate();

    Core::RangeProperty<int> _nbCornersLength;
    Core::RangeProperty<int> _nbCornersWidth;
    Core::RangeProperty<int> _nbPxSquareSide;
};

// The inner corners of a board in the plane z = 0, row of corners by row of
// corners, as rows of three 32-bit floats; also sent when made again.
class FilterImagingObjPtsGenerator : public Imaging::GeneratorBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingObjPtsGenerator)
    explicit FilterImagingObjPtsGenerator(const std::string& name);

private:
    void generate();

    Core::RangeProperty<int> _nbCornersLength;
    Core::RangeProperty<int> _nbCornersWidth;
    Core::ValueProperty<float> _tailleCoteCarre;
};

// An 8-bit identity matrix of any size.
class FilterImagingEyeGenerator : public Imaging::GeneratorBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingEyeGenerator)
    explicit FilterImagingEyeGenerator(const std::string& name);

private:
    void generate();

    Core::RangeProperty<int> _nbRows;
    Core::RangeProperty<int> _nbCols;
};

} // namespace Blocks
} // namespace Weft
