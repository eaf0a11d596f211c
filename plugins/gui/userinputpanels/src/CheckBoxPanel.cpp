#include "Bench/CheckBoxPanel.h"

#include "Bench/CheckBoxWidgetView.h"
#include "Bench/UserInputValues.h"

namespace Bench
{

CheckBoxPanel::CheckBoxPanel(const std::string& name) : PanelBase(name)
{
    resize(24, 24);
    tieDefaultToValue(*this, _default, _value);
    _default.set(false);
}

CheckBoxPanel::~CheckBoxPanel() = default;

WidgetPanelView* CheckBoxPanel::createWidgetView()
{
    return new CheckBoxWidgetView(this, nullptr);
}

} // namespace Bench
