// The ranged string lists of the image, sound and text panels: the same list
// type, each a class of its own so that property editors give each kind of
// list its own editor.
#pragma once

#include "QtUtil/RangeValue.h"

namespace QtUtil
{

using StringRangeListProperty = Weft::Core::VectorProperty<RangeValue<std::string>>;

// A string list that visitors of Self see as Self, others as a plain list.
template <class Self> class RangeListPropertyOf : public StringRangeListProperty
{
public:
    using StringRangeListProperty::StringRangeListProperty;

    void accept(Util::System::AbstractVisitor& visitor) const override
    {
        if (!visitIfHandled(static_cast<const Self&>(*this), visitor))
            StringRangeListProperty::accept(visitor);
    }
};

class BENCH_CORE_API ImageRangeListProperty : public RangeListPropertyOf<ImageRangeListProperty>
{
public:
    using RangeListPropertyOf::RangeListPropertyOf;
};

class BENCH_CORE_API SoundRangeListProperty : public RangeListPropertyOf<SoundRangeListProperty>
{
public:
    using RangeListPropertyOf::RangeListPropertyOf;
};

class BENCH_CORE_API TextRangeListProperty : public RangeListPropertyOf<TextRangeListProperty>
{
public:
    using RangeListPropertyOf::RangeListPropertyOf;
};

} // namespace QtUtil
