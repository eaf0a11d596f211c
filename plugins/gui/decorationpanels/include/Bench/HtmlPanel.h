// "Html": a box on a slide showing the rich text of its Text property, with
// links that open in the browser. No pins. GUI thread only.
#pragma once

#include "Bench/PanelBase.h"

#include "QtUtil/HtmlProperty.h"

#include <string>

namespace Bench
{

class HtmlPanel : public PanelBase
{
public:
    static constexpr const char* TypeName = "Html";

    explicit HtmlPanel(const std::string& name);
    ~HtmlPanel() override;

    void processData() override {}
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;

    std::string getText() const { return _text.get(); }

private:
    QtUtil::HtmlProperty _text{"Text", &properties()};
};

} // namespace Bench
