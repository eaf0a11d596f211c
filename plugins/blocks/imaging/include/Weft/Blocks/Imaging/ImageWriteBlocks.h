// Blocks that write images to files: to a named file, to a file whose name
// carries a number, and to the next file of a numbered series.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

// Writes each image to the file named on "filename", or else "SaveFile";
// without a name the image waits.
class FilterImagingSaveImage : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingSaveImage)
    explicit FilterImagingSaveImage(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    Core::InputPin<std::string> _filename;
    ImageOutputPin _savedImage;
    Core::FileNameProperty _saveFile;
};

// Writes each image to <stem>_<number><extension>, the number given on
// "suffixNumber".
class FilterImagingSaveImageWithSuffix : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingSaveImageWithSuffix)
    explicit FilterImagingSaveImageWithSuffix(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    Core::InputPin<CvxMatrixXd> _suffixNumber;
    ImageOutputPin _savedImage;
    Core::FileNameProperty _saveBaseNameFile;
};

// Writes each image to <fileName>_<suffix>.<extention> while "connected",
// counting "suffix" up.
class FilterImagingSaveSeveralImages : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingSaveSeveralImages)
    explicit FilterImagingSaveSeveralImages(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    Core::ValueProperty<bool> _connected;
    Core::FileNameProperty _fileName;
    Core::RangeProperty<int> _suffix;
    Core::ValueProperty<std::string> _extention;
};

} // namespace Blocks
} // namespace Weft
