/*
 * Implements the style-sheet and HTML properties. Both offer themselves to a visitor under their
 * own class first and differ in the fallback: HTML passes for a plain string, a style sheet only
 * for an AbstractProperty.
 */
#include "QtUtil/CssProperty.h"
#include "QtUtil/HtmlProperty.h"

namespace QtUtil
{

CssProperty::CssProperty(const std::string& name, Weft::Core::PropertyBag* bag)
    : StringProperty(name, bag)
{
}

CssProperty::~CssProperty() = default;

void CssProperty::accept(Util::System::AbstractVisitor& visitor) const
{
    if (!visitIfHandled(*this, visitor))
        AbstractProperty::accept(visitor);
}

void CssProperty::setDefaultStyleSheet(const std::string& styleSheet) const
{
    if (styleSheet == _defaultStyleSheet)
        return;
    _defaultStyleSheet = styleSheet;
    notifyValueChanged(true);
}

std::string CssProperty::getStyleSheet() const
{
    // The line feed separates the two texts and is present even when the default is empty.
    return _defaultStyleSheet + "\n" + getRaw();
}

HtmlProperty::HtmlProperty(const std::string& name, Weft::Core::PropertyBag* bag)
    : ValueProperty<std::string>(name, bag)
{
}

HtmlProperty::~HtmlProperty() = default;

void HtmlProperty::accept(Util::System::AbstractVisitor& visitor) const
{
    if (!visitIfHandled(*this, visitor))
        ValueProperty<std::string>::accept(visitor);
}

} // namespace QtUtil
