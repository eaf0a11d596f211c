// The script panel plug-in loaded as the application loads it: its manifest,
// its types in pool order, its resources (the style sheet byte for byte, the
// icons), and the icon views of the pin and timer panels.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/GraphicPanelView.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/WidgetPanelView.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Names = std::vector<std::string>;

// Stands apart from the script panels' fixture: no Lua engine is loaded, since nothing here runs a
// script. The constructor keeps the plug-in element that loadPanels() returns, and the tests read
// the panel types from it.
class ScriptPanelsPluginTest : public ::testing::Test
{
protected:
    ScriptPanelsPluginTest() { plugin = project.loadPanels("ScriptPanels", "3.6.0-dev1"); }

    PanelTestProject project{"ScriptPanelsPluginTest"};
    PanelPluginElement* plugin = nullptr;
};

TEST_F(ScriptPanelsPluginTest, ManifestAndTypesInPoolOrder)
{
    EXPECT_EQ(PanelTestProject::pluginManifest("ScriptPanels", "3.6.0-dev1"),
              "manifest.version: 1.0\n"
              "plugin.name: ScriptPanels\n"
              "plugin.version: 3.6.0-dev1\n"
              "bench.version: 3.6.0-dev1\n"
              "weft.version: 0.10.0\n");
    Names types;
    for (const PanelFactoryElement* factory : plugin->getFactories())
        types.push_back(factory->getElementName().toStdString());
    // Compared without sorting, so a changed order fails just as a missing type does.
    EXPECT_EQ(types, (Names{"InputPin", "Script", "StringInputPin", "Timer"}));
}

TEST_F(ScriptPanelsPluginTest, DefaultStyleSheetMakesTheScriptWidgetTransparent)
{
    // Lines end in a lone carriage return and the last one in CR LF, so an editor or checkout that
    // converts line endings in the style sheet breaks the match. "Bench--ScriptWidget" is how a Qt
    // style sheet writes the class Bench::ScriptWidget.
    const std::string sheet = "/* ------------------------ */\r"
                              "/* SCRIPT PLUGIN STYLESHEET */\r"
                              "/* ------------------------ */\r"
                              "\r"
                              "Bench--ScriptWidget\r"
                              "{\r"
                              "\tbackground-color:transparent;\r"
                              "}\r\n";
    // Checks the literal itself, so that a slip in typing it is not taken for a wrong resource.
    ASSERT_EQ(sheet.size(), 150u);
    project.addPanel("Script", "script");
    // Searched for rather than compared, as the project's sheet may hold other text around it.
    EXPECT_NE(project.project()->getDefaultStyleSheet().find(sheet), std::string::npos);
}

TEST_F(ScriptPanelsPluginTest, PinAndTimerPanelsShowTheirIconAndAreHidden)
{
    struct Case
    {
        const char* type;
        int size; // of the square icon
    };
    const Case cases[] = {{"InputPin", 64}, {"StringInputPin", 64}, {"Timer", 62}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        PanelElement* panel = project.addPanel(c.type, QString(c.type).toLower());
        EXPECT_EQ(PanelTestProject::property(panel, "Visible"), "0");
        // The caller owns the view it gets, hence the unique_ptr; the same goes for the graphic
        // view below.
        std::unique_ptr<WidgetPanelView> view(panel->getInternalPanel()->createWidgetView());
        ASSERT_TRUE(view);
        // Brings the view up to date before its icon is measured.
        view->update(PanelBase::AllChanged);
        auto* label = qobject_cast<QLabel*>(view->getWidget());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->pixmap()->size(), QSize(c.size, c.size));
        std::unique_ptr<GraphicPanelView> item(panel->getInternalPanel()->createGraphicView());
        ASSERT_TRUE(item);
        if (QString(c.type) != "StringInputPin")
            Testing::saveScreenshot(label, QString("ScriptPanels-%1").arg(c.type));
    }
    // An image whose resource is not registered is null and has size 0x0, so the size check also
    // proves that the icon was found.
    const QImage gear(":/Script/Gear");
    EXPECT_EQ(gear.size(), QSize(64, 64));
    EXPECT_TRUE(gear.hasAlphaChannel());
    EXPECT_EQ(QImage(":/Script/Clock").size(), QSize(62, 62));
}

} // namespace
} // namespace Bench
