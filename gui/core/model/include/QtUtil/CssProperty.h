// A style-sheet property: its own text, with a default style sheet that the
// owner sets and that goes in front of it when the style is applied. Only the
// own text is saved.
#pragma once

#include "Bench/Export.h"

#include "Weft/Core/StringProperty.h"

#include <string>

namespace QtUtil
{

class BENCH_CORE_API CssProperty : public Weft::Core::StringProperty
{
public:
    explicit CssProperty(const std::string& name, Weft::Core::PropertyBag* bag = nullptr);
    ~CssProperty() override;

    void accept(Util::System::AbstractVisitor& visitor) const override;

    // A different text is stored and announced as a value change. GUI thread.
    void setDefaultStyleSheet(const std::string& styleSheet) const;
    const std::string& getDefaultStyleSheet() const { return _defaultStyleSheet; }
    // The default, a line feed, then the own text.
    std::string getStyleSheet() const;

private:
    mutable std::string _defaultStyleSheet;
};

} // namespace QtUtil
