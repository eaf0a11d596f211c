// The project's own script with the real Lua engine plug-in and the real
// binding modules from the application folder: what onStart and onStop see
// of the project, its flows and the player when the flows start and stop.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/FilterManagerElement.h"
#include "Bench/FlowRunControl.h"
#include "Bench/PlayerManager.h"
#include "Bench/Project.h"
#include "Bench/ScriptSessionListener.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/LuaPlugin.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace Bench
{
namespace
{

// Each callback appends what it sees to the file named by the global "out".
const char* const ProjectScript = R"lua(
local function record(event)
    local names = {}
    for i, f in ipairs(project:getFilterManagers()) do
        names[i] = f:getElementName()
    end
    local file = assert(io.open(out, "a"))
    file:write(event, "|", swig_type(project), "|", tostring(swig_equals(project, BenchCore.Project_instance())),
               "|", table.concat(names, ","), "|", swig_type(flowMgr), "|", tostring(swig_equals(flowMgr, flow)),
               "|", tostring(flowMgr:getFilterManager("Main"):isStarted()),
               "|", flowMgr:getFilterManager("Main"):getFilter("r"):getProperty("Received"):getDouble(),
               "|", swig_type(BenchCore.PlayerManager_instance()), "\n")
    file:close()
end
function onStart() record("start") end
function onStop() record("stop") end
)lua";

class BenchCoreProjectScriptTest : public ::testing::Test
{
protected:
    ~BenchCoreProjectScriptTest() override { FlowRunControl::apply(project(), false, &_window); }

    Project& project() { return *_blocks.project(); }

    void loadLua(const std::string& script)
    {
        project().setProperty("Exported Script", script);
        Testing::loadLuaPlugin(project(), LUA_PLUGIN_PATH);
    }

    std::string recorded() const
    {
        QFile file(_folder.filePath("seen.txt"));
        file.open(QIODevice::ReadOnly);
        return file.readAll().toStdString();
    }

    QTemporaryDir _folder;
    Testing::PinTestProject _blocks{"BenchCoreProjectScriptTest"};
    QWidget _window;
    PlayerManager _player{&_window};
    ScriptSessionListener _listener{&_window};
    Testing::AnsweringPresenter _presenter;
};

TEST_F(BenchCoreProjectScriptTest, CallbacksSeeTheProjectTheFlowsAndThePlayer)
{
    _blocks.add(_blocks.flow(), "r", "FilterRecorder");
    const std::string out = _folder.filePath("seen.txt").toStdString();
    loadLua("out = '" + out + "'\n" + ProjectScript);

    FlowRunControl::apply(project(), true, &_window);
    FlowRunControl::apply(project(), false, &_window);

    // onStart runs just before the flows start, onStop just after they stopped.
    EXPECT_EQ(recorded(),
              "start|Bench::Project *|true|Main,Other|Weft::Core::FlowManager *|true|false|0|"
              "Bench::PlayerManager *\n"
              "stop|Bench::Project *|true|Main,Other|Weft::Core::FlowManager *|true|false|0|"
              "Bench::PlayerManager *\n");
    for (const Testing::PresentedDialog& box : _presenter.presented())
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
}

} // namespace
} // namespace Bench
