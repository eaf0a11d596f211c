// The scripts' "build" symbol and the designers reset when a project with
// the device is loaded. The symbol comes with the tool bar's Lua module,
// which the tool bar loads into the project's Lua engine.
#include "ToolbarWindowFixture.h"

#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/KxTestProject.h"
#include "Bench/Testing/LuaPlugin.h"
#include "Bench/Testing/WarningCapture.h"

#include "WeftTest/LogCapture.h"

#include <algorithm>

namespace Bench
{
namespace
{

class BuildSymbolTest : public Testing::ToolbarWindowFixture
{
public:
    bool attached() const
    {
        const auto& elements = _project->scriptContext().getElements();
        return elements.find("build") != elements.end();
    }
    std::vector<std::string> injections()
    {
        std::vector<std::string> lines;
        for (const std::string& line : _log.texts())
            if (line.rfind("Cannot inject 'build' symbol to lua script engine:", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    WeftTest::LogCapture _log;
};

TEST_F(BuildSymbolTest, TheSymbolWaitsForTheLuaEngine)
{
    FilterPluginElement* plugin = kxtest();
    block(plugin, "KXTEST", "KXTEST");
    // No Lua engine: nothing to attach to, nothing to tell.
    ASSERT_NE(nullptr, toolbar().getDeviceElement());
    EXPECT_FALSE(attached());
    EXPECT_TRUE(injections().empty());

    dropToolbar();
    Testing::loadLuaPlugin(*_project, LUA_PLUGIN_PATH);
    ASSERT_TRUE(_project->hasScriptEngine("lua"));
    ASSERT_NE(nullptr, toolbar().getDeviceElement());
    EXPECT_TRUE(attached());
    EXPECT_TRUE(injections().empty());
}

TEST_F(BuildSymbolTest, LoadingAProjectResetsTheDevicesCustomDesigners)
{
    FilterPluginElement* plugin = kxtest();
    FilterElement* device = block(plugin, "KXTEST", "KXTEST");
    FilterElement* sensor = block(plugin, "TestSensor", "Sensor");
    FilterElement* first = block(plugin, "CustomSensorDesigner", "First");
    FilterElement* second = block(plugin, "CustomSensorDesigner", "Second");
    FilterElement* apart = block(plugin, "CustomSensorDesigner", "Apart");
    // A designer of another plug-in without "Reset": the walk goes on after it.
    FilterPluginElement* other = devicePlugin(
        "PlainDesigners", "1.0.0", Testing::testPluginPath("WeftPluginPlainDesigners-1.0.0.so"));
    other->load();
    FilterElement* plain = block(other, "CustomSensorDesigner", "Plain");
    Testing::KxTestProject::linkDevice(device, sensor);
    Testing::KxTestProject::link(sensor, "sensorHandle", plain, "sensorHandle#0");
    Testing::KxTestProject::link(plain, "sensorHandle", first, "sensorHandle#0");
    Testing::KxTestProject::link(first, "sensorHandle", second, "sensorHandle#0");

    Testing::WarningCapture warnings;
    toolbar().onProjectLoaded();
    EXPECT_EQ("1", first->getProperty("Resets").get());
    EXPECT_EQ("1", second->getProperty("Resets").get());
    EXPECT_EQ("0", apart->getProperty("Resets").get());
    ASSERT_EQ(1u, warnings.texts.size());
    EXPECT_EQ(0u, warnings.texts[0].find("Property not supported for block [ Plain ]: "))
        << warnings.texts[0];
}

} // namespace
} // namespace Bench
