// "TextInput": a line edit on a slide; every change of its text goes into
// Value and runs the panel's script. "Text Validator" can restrict Value to
// decimal or integer numbers. No pins. GUI thread only.
#pragma once

#include "Bench/PanelBase.h"
#include "Bench/ScriptPanelHelper.h"

#include "Weft/Core/EnumEnumProperty.h"

#include <string>

namespace Bench
{

class TextInputPanel : public PanelBase
{
public:
    static constexpr const char* TypeName = "TextInput";

    enum ValidatorTypes
    {
        None,
        Decimal,
        Integer
    };

    explicit TextInputPanel(const std::string& name);
    ~TextInputPanel() override;

    void processData() override {}
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    Util::Scripting::ScriptContext* scriptContext() override { return _helper.context(); }

    const Weft::Core::ValueProperty<std::string>& value() const { return _value; }

private:
    void onValidatorChanged();
    void checkValue(const std::string& text);

    ScriptPanelHelper _helper{*this};
    Weft::Core::EnumEnumProperty<ValidatorTypes, std::string> _validator{"Text Validator",
                                                                         &properties()};
    Weft::Core::ValueProperty<std::string> _default{"Default", &properties()};
    Weft::Core::ValueProperty<std::string> _value{"Value", &properties()};
};

} // namespace Bench
