/*
 * Provides a multi-line text setting whose Default, tied to Value, starts empty, and creates the
 * view that edits it.
 */
#include "Bench/TextAreaPanel.h"

#include "Bench/TextAreaWidgetView.h"
#include "Bench/UserInputValues.h"

namespace Bench
{

TextAreaPanel::TextAreaPanel(const std::string& name) : PanelBase(name)
{
    resize(100, 24);
    tieDefaultToValue(*this, _default, _value);
    _default.set(std::string());
}

TextAreaPanel::~TextAreaPanel() = default;

WidgetPanelView* TextAreaPanel::createWidgetView()
{
    return new TextAreaWidgetView(this, nullptr);
}

} // namespace Bench
