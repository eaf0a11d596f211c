// The ranged string lists of the image, sound and text panels: the same list
// type, each a class of its own so that property editors give each kind of
// list its own editor.
#pragma once

#include "QtUtil/RangeValue.h"

namespace QtUtil
{

using StringRangeListProperty = Weft::Core::VectorProperty<RangeValue<std::string>>;

class BENCH_CORE_API ImageRangeListProperty : public StringRangeListProperty
{
public:
    explicit ImageRangeListProperty(const std::string& name,
                                    Weft::Core::PropertyBag* bag = nullptr);
    ~ImageRangeListProperty() override;

    void accept(Util::System::AbstractVisitor& visitor) const override;
};

class BENCH_CORE_API SoundRangeListProperty : public StringRangeListProperty
{
public:
    explicit SoundRangeListProperty(const std::string& name,
                                    Weft::Core::PropertyBag* bag = nullptr);
    ~SoundRangeListProperty() override;

    void accept(Util::System::AbstractVisitor& visitor) const override;
};

class BENCH_CORE_API TextRangeListProperty : public StringRangeListProperty
{
public:
    explicit TextRangeListProperty(const std::string& name, Weft::Core::PropertyBag* bag = nullptr);
    ~TextRangeListProperty() override;

    void accept(Util::System::AbstractVisitor& visitor) const override;
};

} // namespace QtUtil
