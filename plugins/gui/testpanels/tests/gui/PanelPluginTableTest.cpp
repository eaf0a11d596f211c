// The four small panel plug-ins loaded side by side as the application
// loads them: each manifest exactly, its panel types in pool order, and
// whether it brings a default style sheet.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Names = std::vector<std::string>;

std::string manifestOf(const std::string& name)
{
    return "manifest.version: 1.0\n"
           "plugin.name: " +
           name +
           "\n"
           "plugin.version: 3.6.0-dev1\n"
           "bench.version: 3.6.0-dev1\n"
           "weft.version: 0.10.0\n";
}

TEST(PanelPluginTableTest, ManifestsTypesAndStyleSheets)
{
    struct Case
    {
        const char* plugin;
        Names types;
        bool styleSheet;
    };
    const Case cases[] = {
        {"DecorationPanels", {"Html"}, true},
        {"PointingPanels", {"Pointing"}, false},
        {"BasicPanelsInternal", {"Movie", "PieChart"}, false},
        {"TestPanels", {"Test"}, false},
    };
    PanelTestProject project("PanelPluginTableTest");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.plugin);
        EXPECT_EQ(PanelTestProject::pluginManifest(c.plugin, "3.6.0-dev1"), manifestOf(c.plugin));
        PanelPluginElement* plugin = project.loadPanels(c.plugin, "3.6.0-dev1");
        ASSERT_TRUE(plugin);
        Names types;
        for (const PanelFactoryElement* factory : plugin->getFactories())
            types.push_back(factory->getElementName().toStdString());
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(!plugin->getDefaultStylesheet().empty(), c.styleSheet);
    }
}

} // namespace
} // namespace Bench
