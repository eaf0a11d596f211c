#include "QtUtil/RangeListProperties.h"

namespace QtUtil
{

ImageRangeListProperty::ImageRangeListProperty(const std::string& name,
                                               Weft::Core::PropertyBag* bag)
    : StringRangeListProperty(name, bag)
{
}

ImageRangeListProperty::~ImageRangeListProperty() = default;

void ImageRangeListProperty::accept(Util::System::AbstractVisitor& visitor) const
{
    if (!visitIfHandled(*this, visitor))
        StringRangeListProperty::accept(visitor);
}

SoundRangeListProperty::SoundRangeListProperty(const std::string& name,
                                               Weft::Core::PropertyBag* bag)
    : StringRangeListProperty(name, bag)
{
}

SoundRangeListProperty::~SoundRangeListProperty() = default;

void SoundRangeListProperty::accept(Util::System::AbstractVisitor& visitor) const
{
    if (!visitIfHandled(*this, visitor))
        StringRangeListProperty::accept(visitor);
}

TextRangeListProperty::TextRangeListProperty(const std::string& name, Weft::Core::PropertyBag* bag)
    : StringRangeListProperty(name, bag)
{
}

TextRangeListProperty::~TextRangeListProperty() = default;

void TextRangeListProperty::accept(Util::System::AbstractVisitor& visitor) const
{
    if (!visitIfHandled(*this, visitor))
        StringRangeListProperty::accept(visitor);
}

} // namespace QtUtil
