// An enumeration whose items belong to its value: the user edits the items as
// well as the selection, and the text form holds the selected index followed
// by every item in double quotes ('1 "first" "second"'). Quotes and
// backslashes inside an item are escaped with a backslash.
#pragma once

#include "Bench/Export.h"

#include "Weft/Core/EnumProperty.h"

#include <string>

namespace QtUtil
{

class BENCH_CORE_API CustomEnumProperty : public Weft::Core::EnumProperty<std::string>
{
public:
    explicit CustomEnumProperty(const std::string& name, Weft::Core::PropertyBag* bag = nullptr);
    ~CustomEnumProperty() override;

    // Offers itself to a visitor of CustomEnumProperty first.
    void accept(Util::System::AbstractVisitor& visitor) const override;

    void serialize(std::string& text) const override;
    // Replaces the items first, then reads the index: Poco::RangeException
    // for an empty text or an index out of range, Poco::SyntaxException
    // "Not a valid integer" for a first token that is no number; the items
    // read so far stay.
    void deSerialize(const std::string& text) const override;
    using Weft::Core::AbstractProperty::serialize;
};

} // namespace QtUtil
