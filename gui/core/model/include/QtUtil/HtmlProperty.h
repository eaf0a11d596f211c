// A text property holding HTML: a type of its own so that property editors
// offer a rich-text editor for it.
#pragma once

#include "Bench/Export.h"

#include "Weft/Core/ValueProperty.h"

#include <string>

namespace QtUtil
{

class BENCH_CORE_API HtmlProperty : public Weft::Core::ValueProperty<std::string>
{
public:
    explicit HtmlProperty(const std::string& name, Weft::Core::PropertyBag* bag = nullptr);
    ~HtmlProperty() override;

    void accept(Util::System::AbstractVisitor& visitor) const override;
};

} // namespace QtUtil
