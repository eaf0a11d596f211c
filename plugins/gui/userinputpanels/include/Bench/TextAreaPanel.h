// "TextArea": a multi-line text edit on a slide whose text is kept in Value.
// It has no script: typing only stores. No pins. GUI thread only.
#pragma once

#include "Bench/PanelBase.h"

#include <string>

namespace Bench
{

class TextAreaPanel : public PanelBase
{
public:
    static constexpr const char* TypeName = "TextArea";

    explicit TextAreaPanel(const std::string& name);
    ~TextAreaPanel() override;

    void processData() override {}
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;

    const Weft::Core::ValueProperty<std::string>& value() const { return _value; }

private:
    Weft::Core::ValueProperty<std::string> _default{"Default", &properties()};
    Weft::Core::ValueProperty<std::string> _value{"Value", &properties()};
};

} // namespace Bench
