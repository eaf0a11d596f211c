// The script helper on a panel of the test GUI plug-in: its two properties,
// runs through the real Lua engine plug-in (with the stand-in binding modules
// the engine loads at start), the session name the listener hears, and runs
// without an engine.
#include "Bench/ScriptPanelHelper.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/PropertySetters.h"
#include "Bench/Testing/LuaPlugin.h"
#include "Bench/Testing/RecordingScriptListener.h"
#include "Bench/Testing/TestProject.h"
#include "QuillbenchVersion.h"

#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptSession.h"
#include "Util/Scripting/ScriptValue.h"
#include "Weft/Core/ScriptProperty.h"

#include <Poco/Environment.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

using namespace Util::Scripting;

class ScriptPanelHelperTest : public ::testing::Test
{
protected:
    ScriptPanelHelperTest() : _searchPath(Poco::Environment::get("PATH", ""))
    {
        Poco::Environment::set("PATH", std::string(PROJECT_BINDINGS_FOLDER) + ":" + _searchPath);
        ScriptEngine::setListener(&listener);
        PanelPluginElement* plugin =
            project->createPanelPlugin("FixturePanels", Weft::Core::ComponentVersion("1.0.0"));
        plugin->setPath(QString(FIXTURE_PANELS_FOLDER) + "/BenchPluginFixturePanels-1.0.0.so");
        plugin->load();
        panel = project->createPanel("p", plugin->getFactory("Script"));
        panel->enable();
        helper = dynamic_cast<ScriptPanelHelper*>(panel->getInternalPanel());
    }
    ~ScriptPanelHelperTest() override
    {
        ScriptEngine::setListener(nullptr);
        Poco::Environment::set("PATH", _searchPath);
    }

    void loadLua()
    {
        Testing::loadLuaPlugin(*project, LUA_PLUGIN_PATH);
        // The panel element attached itself; the stand-in binding modules
        // know no panel element type, so a run could not publish it.
        helper->context()->detachElement("self");
    }

    void setScript(const std::string& code) { panel->setProperty("Script", code); }

    // The count the panel's scripts keep among the Lua globals.
    std::string runs()
    {
        ScriptContext context;
        ScriptSession session(context, "probe");
        ScriptValue result;
        if (!session.eval("function probeRuns() return tostring(panelRuns) end", "lua") ||
            !session.engine().call("probeRuns", result, {}))
            return "(probe failed)";
        return result.toString();
    }

    std::string lastError() const { return listener.lastError(); }

    Testing::TestProject project{"ScriptPanelHelperTest"};
    Testing::RecordingScriptListener listener;
    PanelElement* panel = nullptr;
    ScriptPanelHelper* helper = nullptr;

private:
    std::string _searchPath;
};

TEST_F(ScriptPanelHelperTest, PanelGetsAnEmptyLuaScriptAndARunCommandLast)
{
    ASSERT_NE(helper, nullptr);
    const QList<PropertyElement*> properties = panel->getProperties();
    ASSERT_GE(properties.size(), 2);
    EXPECT_EQ(properties[properties.size() - 2]->getElementName(), "Script");
    EXPECT_EQ(properties.back()->getElementName(), "Run");
    EXPECT_EQ(properties[properties.size() - 2]->get(), "");
    const auto* script = dynamic_cast<const Weft::Core::ScriptProperty*>(
        properties[properties.size() - 2]->getInternal());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->getLanguage(), "lua");
    EXPECT_EQ(panel->getInternalPanel()->scriptContext(), helper->context());

    // Nothing to run needs no engine.
    EXPECT_TRUE(helper->tryRun());
    EXPECT_TRUE(listener.errors.empty()) << lastError();
}

TEST_F(ScriptPanelHelperTest, WithoutALuaEngineAScriptDoesNotRun)
{
    ASSERT_NE(helper, nullptr);
    setScript("panelRuns = 1");
    EXPECT_FALSE(helper->tryRun());
    EXPECT_FALSE(listener.errors.empty());
}

TEST_F(ScriptPanelHelperTest, ScriptRunsOncePerTryRunAndPerRunCommand)
{
    ASSERT_NE(helper, nullptr);
    loadLua();
    setScript("_G.panelRuns = (_G.panelRuns or 0) + 1");
    EXPECT_TRUE(helper->tryRun()) << lastError();
    EXPECT_TRUE(helper->tryRun()) << lastError();
    EXPECT_EQ(runs(), "2");

    CommandPropertySetter(panel->getProperty("Run")).set();
    EXPECT_EQ(runs(), "3");

    // A new text is parsed at once: the old one does not run again.
    setScript("_G.panelRuns = 100");
    EXPECT_TRUE(helper->tryRun()) << lastError();
    EXPECT_EQ(runs(), "100");
    EXPECT_TRUE(listener.errors.empty()) << lastError();
}

TEST_F(ScriptPanelHelperTest, ScriptErrorsReachTheListenerFromTheSessionNamedAfterThePanel)
{
    ASSERT_NE(helper, nullptr);
    loadLua();
    // Stored without complaint: the error shows on the first run.
    setScript("this is not lua");
    ASSERT_TRUE(listener.errors.empty()) << lastError();

    EXPECT_FALSE(helper->tryRun());
    ASSERT_EQ(listener.errors.size(), 1u);
    EXPECT_EQ(listener.errors[0].rfind("Script panel p: ", 0), 0u) << listener.errors[0];

    panel->setElementName("gauge");
    EXPECT_FALSE(helper->tryRun());
    ASSERT_EQ(listener.errors.size(), 2u);
    EXPECT_EQ(listener.errors[1].rfind("Script panel gauge: ", 0), 0u) << listener.errors[1];
}

} // namespace
} // namespace Bench
