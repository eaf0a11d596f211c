/*
 * Keeps a one-line text whose Value must parse as the chosen validator demands. Value calls
 * checkValue() with a candidate text, and an exception from it refuses the store. Changing the
 * validator resets Default, and through the tie Value, to a text the new choice accepts.
 */
#include "Bench/TextInputPanel.h"

#include "Bench/TextInputWidgetView.h"
#include "Bench/UserInputValues.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>

namespace Bench
{

TextInputPanel::TextInputPanel(const std::string& name) : PanelBase(name)
{
    resize(100, 24);
    _validator.addChoice("None");
    _validator.addChoice("Decimal");
    _validator.addChoice("Integer");
    _validator.set(None);
    _validator.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &TextInputPanel::onValidatorChanged));
    _value.setValidator(
        Weft::Core::ValueProperty<std::string>::Validator(this, &TextInputPanel::checkValue));
    tieDefaultToValue(*this, _default, _value);
    _default.set("Text here");
}

TextInputPanel::~TextInputPanel() = default;

WidgetPanelView* TextInputPanel::createWidgetView()
{
    return new TextInputWidgetView(this, nullptr);
}

void TextInputPanel::onValidatorChanged()
{
    switch (_validator.get())
    {
    case Decimal:
        _default.set("0.0");
        break;
    case Integer:
        _default.set("0");
        break;
    default:
        _default.set("Text here");
        break;
    }
}

// POCO's parsers raise Poco::SyntaxException with these texts themselves.
void TextInputPanel::checkValue(const std::string& text)
{
    // An empty text passes with each validator, so the field can be cleared.
    if (text.empty())
        return;
    switch (_validator.get())
    {
    case Decimal:
        Poco::NumberParser::parseFloat(text, '.', ',');
        break;
    case Integer:
        // The number is discarded; parsing only has to succeed. Integer takes "1,234" and refuses
        // "1.5".
        Poco::NumberParser::parse(text, ',');
        break;
    default:
        break;
    }
}

} // namespace Bench
