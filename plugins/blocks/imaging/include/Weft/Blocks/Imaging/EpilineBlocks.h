// Epipolar lines: those of points in the other image of a pair, and lines
// (a, b, c) with a x + b y + c = 0 drawn across an image.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

// "whichImage" (1 or 2) says which image of the pair the points lie in.
class FilterImagingComputeCorrespondEpilines : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingComputeCorrespondEpilines)
    explicit FilterImagingComputeCorrespondEpilines(const std::string& name);
    void processData() override;

private:
    ImageInputPin _points;
    ImageInputPin _f;
    ImageOutputPin _lines;
    Core::ValueProperty<int> _whichImage;
};

// White lines from border to border over a copy of the image.
class FilterImagingDrawEpilines : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingDrawEpilines)
    explicit FilterImagingDrawEpilines(const std::string& name);
    void processData() override;

private:
    ImageInputPin _image;
    ImageInputPin _lines;
    ImageOutputPin _out;
};

} // namespace Blocks
} // namespace Weft
