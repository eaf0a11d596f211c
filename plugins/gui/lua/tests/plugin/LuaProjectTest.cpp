// The project as the factory of the real Lua engine: a script session's first
// use starts the engine through the project, which loads the binding modules
// and runs the exported script, and the script sees the project's objects as
// typed binding objects. Stand-in binding modules built by the tests wrap just
// enough of the project and the flow manager.
#include "Bench/FilterManagerElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Testing/RecordingScriptListener.h"
#include "Bench/Testing/TestProject.h"

#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptSession.h"
#include "Util/Scripting/ScriptValue.h"

#include <Poco/Environment.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

using namespace Util::Scripting;

class LuaProjectTest : public ::testing::Test
{
protected:
    LuaProjectTest() : _searchPath(Poco::Environment::get("PATH", ""))
    {
        // After the application folder, where the real modules will be.
        Poco::Environment::set("PATH", std::string(PROJECT_BINDINGS_FOLDER) + ":" + _searchPath);
        ScriptEngine::setListener(&listener);
        project->createFilterManager("Main");
        PanelPluginElement* plugin =
            project->createPanelPlugin("Lua", Weft::Core::ComponentVersion("3.6.0-dev1"));
        plugin->setPath(LUA_PLUGIN_PATH);
        plugin->load();
    }
    ~LuaProjectTest() override
    {
        ScriptEngine::setListener(nullptr);
        Poco::Environment::set("PATH", _searchPath);
    }

    std::string lastError() const { return listener.lastError(); }

    Testing::TestProject project{"LuaProjectTest"};
    Testing::RecordingScriptListener listener;

private:
    std::string _searchPath;
};

TEST_F(LuaProjectTest, ProjectStartsTheEngineAndPublishesItsObjects)
{
    ScriptEngine* engine = project->getScriptEngine("lua");
    ASSERT_FALSE(engine->isStarted());
    project->setProperty("Exported Script", "exported = 'ran'");

    ScriptContext context;
    ScriptSession session(context, "LuaProjectTest");
    ASSERT_TRUE(session.eval(
        "function observed()\n"
        "  return table.concat({swig_type(project), swig_type(flowMgr),\n"
        "    swig_type(flow), tostring(project:hasScriptEngine('LUA')),\n"
        "    tostring(flowMgr:hasFilterManager('Main')),\n"
        "    tostring(flow:hasFilterManager('Other')),\n"
        "    tostring(WeftCore ~= nil and CvxMatrixXd == BenchCore.Matrix), exported}, '|')\n"
        "end",
        "lua"))
        << lastError();
    EXPECT_EQ(&session.engine(), engine);
    EXPECT_TRUE(engine->isStarted());

    // The globals stay published after the run that published them.
    ScriptValue result;
    ASSERT_TRUE(engine->call("observed", result, {})) << lastError();
    EXPECT_EQ(result.toString(), "Bench::Project *|Weft::Core::FlowManager *|"
                                 "Weft::Core::FlowManager *|true|true|false|true|ran");
    EXPECT_TRUE(listener.errors.empty()) << lastError();

    // A reset stops the engine; the next session starts it again.
    project->resetScriptEngines();
    EXPECT_FALSE(engine->isStarted());
    ScriptSession again(context, "LuaProjectTest again");
    ASSERT_TRUE(again.eval("assert(swig_type(project) == 'Bench::Project *')", "lua"))
        << lastError();
}

} // namespace
} // namespace Bench
