#include "Bench/EnumInputPanel.h"

#include "Bench/EnumInputWidgetView.h"
#include "Bench/UserInputValues.h"

#include "Weft/Core/AbstractCallback.h"

#include <memory>

namespace Bench
{

EnumInputPanel::EnumInputPanel(const std::string& name) : PanelBase(name)
{
    resize(100, 24);
    _default.setEnumChangedCallback(std::make_unique<Weft::Core::Callback<EnumInputPanel>>(
        this, &EnumInputPanel::onDefaultItemsChanged));
    tieDefaultToValue(*this, _default, _value);
    _default.addChoice("item 1");
    _default.addChoice("item 2");
}

EnumInputPanel::~EnumInputPanel() = default;

WidgetPanelView* EnumInputPanel::createWidgetView()
{
    return new EnumInputWidgetView(this, nullptr);
}

// The items belong to the value: the whole Default goes over in its text form.
void EnumInputPanel::onDefaultItemsChanged()
{
    _value.deSerialize(_default.serialize());
}

} // namespace Bench
