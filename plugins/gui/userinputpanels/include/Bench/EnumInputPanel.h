// "EnumInput": a combo box on a slide offering the items of Default; the
// chosen index goes into Value and runs the panel's script. Value always
// holds a copy of Default's items. No pins. GUI thread only.
#pragma once

#include "Bench/PanelBase.h"
#include "Bench/ScriptPanelHelper.h"

#include "QtUtil/CustomEnumProperty.h"

#include <string>

namespace Bench
{

class EnumInputPanel : public PanelBase
{
public:
    static constexpr const char* TypeName = "EnumInput";

    explicit EnumInputPanel(const std::string& name);
    ~EnumInputPanel() override;

    void processData() override {}
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    Util::Scripting::ScriptContext* scriptContext() override { return _helper.context(); }

    const QtUtil::CustomEnumProperty& value() const { return _value; }

private:
    void onDefaultItemsChanged();

    ScriptPanelHelper _helper{*this};
    QtUtil::CustomEnumProperty _default{"Default", &properties()};
    QtUtil::CustomEnumProperty _value{"Value", &properties()};
};

} // namespace Bench
