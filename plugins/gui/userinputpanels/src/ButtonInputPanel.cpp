#include "Bench/ButtonInputPanel.h"

#include "Bench/ButtonInputWidgetView.h"

namespace Bench
{

namespace
{

// A sample to adapt: every line is a comment, so it does nothing.
const char* const DefaultScript =
    "-- Button input is used in the Getting Started samples \n"
    "-- To help the start of a flow.\n"
    "-- You can use the sample code below and adapt it to your flow by \n"
    "-- replacing the names.\n"
    "-- -----------------------------------------------------------------\n"
    "-- sensors names\n"
    "--local sSensorName1 = \"RotationVector\"\n"
    "--local sSensorName2 = \"GameRotationVector\"\n"
    "\n"
    "-- Get Button status to toggle between Start & Stop\n"
    "--local sState = project:getPanel(\"Start/Stop\"):getProperty(\"Label\"):getString()\n"
    "\n"
    "--if sState == \"Start\" then\n"
    "\n"
    "--\tproject:getFilterManager(\"Main\"):getFilter(\"KX5130\"):getProperty(\"Connected\"):"
    "setBool(true)\n"
    "--\tproject:getFilterManager(\"Main\"):getFilter(sSensorName1):getProperty(\"Enabled\"):"
    "setBool(true)\n"
    "--\tproject:getFilterManager(\"Main\"):getFilter(sSensorName2):getProperty(\"Enabled\"):"
    "setBool(true)\n"
    "--\tproject:getFilterManager(\"Main\"):start()\n"
    "--\tproject:getPanel(\"Start/Stop\"):getProperty(\"Label\"):setString(\"Stop\")\n"
    "--else\n"
    "--\tproject:getFilterManager(\"Main\"):getFilter(\"KX5130\"):getProperty(\"Connected\"):"
    "setBool(false)\n"
    "--\tproject:getFilterManager(\"Main\"):getFilter(sSensorName1):getProperty(\"Enabled\"):"
    "setBool(false)\n"
    "--\tproject:getFilterManager(\"Main\"):getFilter(sSensorName2):getProperty(\"Enabled\"):"
    "setBool(false)\n"
    "--\tproject:getPanel(\"Start/Stop\"):getProperty(\"Label\"):setString(\"Start\")\n"
    "--end\n";

} // namespace

ButtonInputPanel::ButtonInputPanel(const std::string& name) : PanelBase(name)
{
    _label.set("Run");
    _label.setCallback(Weft::Core::AbstractProperty::ChangeCallback(static_cast<PanelBase*>(this),
                                                                    &PanelBase::onPropertyChanged));
    resize(100, 24);
    properties().get("Script").deSerialize(DefaultScript);
}

ButtonInputPanel::~ButtonInputPanel() = default;

WidgetPanelView* ButtonInputPanel::createWidgetView()
{
    return new ButtonInputWidgetView(this, nullptr);
}

} // namespace Bench
