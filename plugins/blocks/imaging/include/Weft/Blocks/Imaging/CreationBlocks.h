// Source blocks: a new image of a chosen size and type, and test patterns.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

// Sends its image on every pass; it is made again only after a property changed.
class FilterImagingCreate : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingCreate)
    explicit FilterImagingCreate(const std::string& name);
    void processData() override;

private:
    void onChange();
    // Refuses, naming the property, an image over the size limit.
    void checkBytes(const std::string& name, int rows, int cols, int channels) const;

    ImageOutputPin _out;
    Core::EnumKeyProperty<int, std::string, 1> _type;
    Core::ValueProperty<int> _rows;
    Core::ValueProperty<int> _cols;
    Core::ValueProperty<int> _channels;
    Core::ValueProperty<bool> _zeroise;
    // Set on the setting thread while the flow is held.
    bool _dirty = true;
};

// Sends an 8-bit test pattern on every pass, made when a property changes.
class FilterImagingTestMatGenerator : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingTestMatGenerator)
    explicit FilterImagingTestMatGenerator(const std::string& name);
    void processData() override;

private:
    void generate();

    ImageOutputPin _patternMatrix;
    Core::RangeProperty<int> _nbRows;
    Core::RangeProperty<int> _nbCols;
    Core::EnumProperty<std::string> _pattern;
};

} // namespace Blocks
} // namespace Weft
