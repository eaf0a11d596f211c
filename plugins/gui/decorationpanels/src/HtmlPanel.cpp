/*
 * Routes changes of the Text property to PanelBase::onPropertyChanged and creates the panel's
 * widget view, which gets no parent widget and belongs to the caller.
 */
#include "Bench/HtmlPanel.h"

#include "Bench/HtmlBoxWidgetPanelView.h"

namespace Bench
{

HtmlPanel::HtmlPanel(const std::string& name) : PanelBase(name)
{
    _text.setCallback(Weft::Core::AbstractProperty::ChangeCallback(static_cast<PanelBase*>(this),
                                                                   &PanelBase::onPropertyChanged));
}

HtmlPanel::~HtmlPanel() = default;

WidgetPanelView* HtmlPanel::createWidgetView()
{
    return new HtmlBoxWidgetPanelView(this, nullptr);
}

} // namespace Bench
