// The dock installer: script engines go into the project and out again, a
// refused engine is deleted, and docks and tool bars need the main window.
#include "Bench/PluginDockInstaller.h"

#include "Bench/Testing/TestProject.h"

#include "Util/Scripting/ScriptEngine.h"

#include <Poco/Exception.h>
#include <QDockWidget>
#include <QPointer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

// Counts its deletions.
class CountedEngine : public Util::Scripting::ScriptEngine
{
public:
    CountedEngine(const char* language, int& deleted) : _language(language), _deleted(deleted) {}
    ~CountedEngine() override { ++_deleted; }

    void start() override { _started = true; }
    void stop() override { _started = false; }
    void loadModule(const std::string&, const std::string&) override {}
    void loadModule(const std::string&) override {}
    bool isStarted() const override { return _started; }
    bool call(const std::string&, Util::Scripting::ScriptValue&,
              const std::vector<Util::Scripting::ScriptValue>&) override
    {
        return true;
    }
    bool call(const Util::Scripting::ScriptFunction&) override { return true; }
    bool execute(const std::string&) override { return true; }
    void resetContext(const Util::Scripting::ScriptContext*) override {}
    void resetFunction(const Util::Scripting::ScriptFunction*) override {}
    const char* languageName() const override { return _language; }

private:
    const char* _language;
    int& _deleted;
    bool _started = false;
};

class PluginDockInstallerTest : public ::testing::Test
{
protected:
    Testing::TestProject project{"PluginDockInstallerTest"};
};

TEST_F(PluginDockInstallerTest, ScriptEnginesGoIntoTheProjectAndOut)
{
    int deleted = 0;
    auto* engine = new CountedEngine("rec", deleted);
    {
        PluginDockInstaller installer;
        installer.install(engine);
        EXPECT_EQ(project->tryGetScriptEngine("REC"), engine);

        // A second engine of that language is refused and deleted.
        try
        {
            installer.install(new CountedEngine("Rec", deleted));
            ADD_FAILURE() << "a second engine was registered";
        }
        catch (const Poco::ExistsException& e)
        {
            EXPECT_EQ(e.message(), "Script engine 'Rec' already registered");
        }
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(project->tryGetScriptEngine("rec"), engine);
        engine->start();
    }
    EXPECT_EQ(deleted, 2);
    EXPECT_FALSE(project->hasScriptEngine("rec"));
}

// An engine the project no longer holds under its name is not taken out
// for another one that took the name.
TEST_F(PluginDockInstallerTest, UninstallingLeavesAnotherEngineOfTheName)
{
    int deleted = 0;
    PluginDockInstaller installer;
    installer.install(new CountedEngine("rec", deleted));
    project->unregisterScriptEngine("rec");
    CountedEngine other("rec", deleted);
    project->registerScriptEngine(&other);
    installer.uninstall();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(project->tryGetScriptEngine("rec"), &other);
    project->unregisterScriptEngine("rec");
}

TEST_F(PluginDockInstallerTest, DocksAndToolBarsNeedTheMainWindow)
{
    PluginDockInstaller installer;
    QPointer<QDockWidget> dock(new QDockWidget("Flows"));
    QPointer<QToolBar> toolBar(new QToolBar("Align"));
    try
    {
        installer.getMainWindow();
        FAIL() << "a main window was found";
    }
    catch (const Poco::RuntimeException& e)
    {
        EXPECT_EQ(e.message(), "Unexisting MainWindow");
    }
    // The installer took them on entry, so it deletes them when it fails.
    EXPECT_THROW(installer.install(dock.data(), Qt::LeftDockWidgetArea), Poco::RuntimeException);
    EXPECT_TRUE(dock.isNull());
    EXPECT_THROW(installer.install(toolBar.data(), Qt::TopToolBarArea), Poco::RuntimeException);
    EXPECT_TRUE(toolBar.isNull());
    EXPECT_NO_THROW(installer.uninstall());
}

} // namespace
} // namespace Bench
