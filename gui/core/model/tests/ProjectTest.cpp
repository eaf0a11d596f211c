// The project root: flows with unique names, the environment variables and
// working-directory modes, clean(), and the script-engine registry with a
// recording engine. Settings live in a temporary store.
#include "Bench/Project.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/Settings.h"
#include "Bench/Testing/TestElement.h"
#include "QuillbenchVersion.h"

#include "Util/Scripting/ScriptEngine.h"
#include "Weft/Core/FlowManager.h"

#include <Poco/AutoPtr.h>
#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/NullChannel.h>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Log = std::vector<std::string>;

// Writes what the project asks of it.
class RecordingEngine : public Util::Scripting::ScriptEngine
{
public:
    // The log is held by reference and the name by pointer, so both must outlive the engine. Tests
    // therefore declare the log first and pass literals.
    RecordingEngine(const char* language, Log& log) : _language(language), _log(log) {}

    void start() override
    {
        // Logged before the possible throw, so a failed start leaves a "start" entry too, while
        // isStarted() stays false.
        _log.push_back("start");
        if (failStart)
            throw Poco::IOException("no interpreter");
        _started = true;
    }
    void stop() override
    {
        _log.push_back("stop");
        _started = false;
    }
    // Drops the second argument and forwards, so both overloads leave the same "load" entry.
    void loadModule(const std::string& name, const std::string&) override { loadModule(name); }
    void loadModule(const std::string& name) override { _log.push_back("load " + name); }
    bool isStarted() const override { return _started; }
    bool call(const std::string&, Util::Scripting::ScriptValue&,
              const std::vector<Util::Scripting::ScriptValue>&) override
    {
        return true;
    }
    bool call(const Util::Scripting::ScriptFunction&) override { return true; }
    bool execute(const std::string& code) override
    {
        // Records the length instead of the text: "x = 1" becomes "execute 5".
        _log.push_back("execute " + std::to_string(code.size()));
        return true;
    }
    void resetContext(const Util::Scripting::ScriptContext*) override {}
    void resetFunction(const Util::Scripting::ScriptFunction*) override {}
    const char* languageName() const override { return _language; }

    bool failStart = false;

private:
    const char* _language;
    Log& _log;
    bool _started = false;
};

// Gives each test a new project with settings of its own. Project and settings set process-wide
// state (instance(), environment variables, the current directory), so the order of setup and
// teardown matters.
class ProjectTest : public ::testing::Test
{
protected:
    ProjectTest()
    {
        // Names, format and path decide where QSettings stores its data, so all are set before
        // Settings is constructed; otherwise the user's own store could be touched.
        QCoreApplication::setOrganizationName("QuillbenchTest");
        QCoreApplication::setApplicationName("ProjectTest");
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, _store.path());
        _settings = std::make_unique<Settings>();
        // Must come before the project is made, which takes its Author property from this setting.
        _settings->set_savefile_author("Ada");
        project = std::make_unique<Project>();
    }

    ~ProjectTest() override
    {
        // The project goes while the settings still exist. The directory is restored next, so the
        // process has left the temporary folder before the member that removes it is destroyed.
        project.reset();
        QDir::setCurrent(_startup);
    }

    // The "?" fallback tells an unset variable from one set to an empty text.
    static std::string variable(const char* name) { return Poco::Environment::get(name, "?"); }

    QTemporaryDir _store;
    QTemporaryDir _projectFolder;
    // Initialised before the constructor body runs, so it holds the directory from before the
    // project could change it.
    QString _startup = QDir::currentPath();
    std::unique_ptr<Settings> _settings;
    std::unique_ptr<Project> project;
};

TEST_F(ProjectTest, ConstructionPublishesTheProject)
{
    EXPECT_EQ(&Project::instance(), project.get());
    EXPECT_EQ(project->getType(), 0x6000001u);
    EXPECT_EQ(project->getPropertyValue("Author"), "Ada");
    EXPECT_EQ(project->getPropertyValue("Version"), "1.0.0");
    // Counts the properties of a new project, so adding or removing one means changing this
    // number.
    EXPECT_EQ(project->getProperties().size(), 14);
    EXPECT_EQ(variable("BENCH_APPLICATION_DIR"),
              QCoreApplication::applicationDirPath().toStdString());
    EXPECT_EQ(variable("BENCH_STARTUP_DIR"), _startup.toStdString());
    // With no path yet the variable is set but empty; an unset one would read "?".
    EXPECT_EQ(variable("BENCH_PROJECT_DIR"), "");
    // The new project also installs itself as the global script-engine factory.
    EXPECT_EQ(Util::Scripting::ScriptEngine::factory(), project.get());
    EXPECT_EQ(Project::getWeftVersion(), QB_WEFT_VERSION);
}

TEST_F(ProjectTest, FlowNamesAreUniqueAndCaseSensitive)
{
    FilterManagerElement* main = project->createFilterManager("Main");
    EXPECT_EQ(main->tryGetParent(), project.get());
    // Written as try and catch because the message is checked as well as the exception type.
    try
    {
        project->createFilterManager("Main");
        ADD_FAILURE() << "second Main accepted";
    }
    catch (const Poco::ExistsException& e)
    {
        EXPECT_EQ(e.message(), "Already existing flow 'Main'");
    }
    FilterManagerElement* lower = project->createFilterManager("main");
    EXPECT_EQ(project->getFilterManager("main"), lower);
    // Two flows, "Main" and "main": the refused second "Main" left nothing behind.
    EXPECT_EQ(project->getFilterManagers().size(), 2);
    EXPECT_THROW(project->getFilterManager("MAIN"), Poco::NotFoundException);
    EXPECT_THROW(project->createFilterManager(""), Poco::IllegalStateException);
    EXPECT_THROW(project->removeFilterManager(nullptr), Poco::NullPointerException);

    project->removeFilterManager(main);
    EXPECT_FALSE(project->hasFilterManager("Main"));
    // Removal must reach the engine's flow manager too, not just the project's own list.
    EXPECT_FALSE(project->getFlowManager().hasFilterManager("Main"));
}

TEST_F(ProjectTest, NewFlowTakesTheDefaultColour)
{
    std::string expected;
    // Produces the text form that the Color property holds, from the current setting, so the test
    // does not depend on a particular default.
    Weft::Core::PropertyTextForm<QColor>::write(_settings->get_colors_defaultFilterManager(),
                                                expected);
    EXPECT_EQ(project->createFilterManager("Main")->getPropertyValue("Color"), expected);
}

TEST_F(ProjectTest, WorkingDirectoryModes)
{
    const QString application = QCoreApplication::applicationDirPath();
    // The temporary path may contain symbolic links, while the current directory is reported
    // resolved; the canonical form lets the two compare equal.
    const QString folder = QDir(_projectFolder.path()).canonicalPath();
    // Mode 0 is the application folder, 1 the project folder, or the application folder while the
    // project has no path, and 2 the startup folder. The rows share one project, so the last one
    // also proves that mode 2 can be left again.
    const struct
    {
        const char* mode;
        bool withPath;
        QString expected;
    } cases[] = {
        {"0", true, application}, {"1", false, application}, {"1", true, folder},
        {"2", true, _startup},    {"1", true, folder},
    };
    for (const auto& c : cases)
    {
        // Path first, then mode: in mode 1 the result depends on the path. The second and third
        // rows differ just in that and expect different folders.
        project->setPath(c.withPath ? folder : QString());
        EXPECT_EQ(variable("BENCH_PROJECT_DIR"), (c.withPath ? folder : QString()).toStdString());
        project->setProperty("WorkingDirectoryMode", c.mode);
        EXPECT_EQ(QDir::currentPath(), c.expected) << c.mode;
        EXPECT_EQ(variable("BENCH_WORKING_DIR"), c.expected.toStdString()) << c.mode;
    }
    // The last table row left the path set, so the file path is that folder plus "demo" and the
    // added ".flow" suffix.
    project->setFileName("demo");
    EXPECT_EQ(project->getFilePath(), folder + "/demo.flow");
}

TEST_F(ProjectTest, CleanLeavesAnEmptyProjectThatCanBeUsedAgain)
{
    project->setFileName("demo");
    project->setPath(_projectFolder.path());
    project->updateSaveDate(QDateTime::currentDateTime());
    project->createFilterManager("Main");
    project->setProperty("Title", "Demo");
    project->setProperty("StyleSheet", "QLabel {}");

    project->clean();

    EXPECT_TRUE(project->getFileName().isEmpty());
    EXPECT_TRUE(project->getDirPath().isEmpty());
    EXPECT_TRUE(project->getSaveDate().isNull());
    EXPECT_TRUE(project->getFilterManagers().isEmpty());
    EXPECT_EQ(project->getPropertyValue("Title"), "");
    EXPECT_EQ(project->getPropertyValue("StyleSheet"), "");
    // Properties return to their defaults, which need not be empty: this one gets its template
    // back.
    EXPECT_EQ(project->getPropertyValue("Exported Script"), Project::ExportedScriptTemplate);
    // With the user's style sheet gone, the header and a line break remain.
    EXPECT_EQ(project->getDefaultStyleSheet(), std::string(Project::StyleSheetHeader) + "\n");
    // The name "Main" is free again after clean(); a leftover flow would make this throw.
    EXPECT_NE(project->createFilterManager("Main"), nullptr);
}

TEST_F(ProjectTest, ScriptEnginesByLanguageName)
{
    Log log;
    // The names differ in case alone, and the registry treats them as the same language.
    RecordingEngine lua("lua", log), other("Lua", log);
    project->registerScriptEngine(&lua);
    try
    {
        project->registerScriptEngine(&other);
        ADD_FAILURE() << "Lua accepted beside lua";
    }
    catch (const Poco::ExistsException& e)
    {
        // The message names the engine that was refused, not the one already registered.
        EXPECT_EQ(e.message(), "Script engine 'Lua' already registered");
    }
    EXPECT_EQ(project->getScriptEngine("LUA"), &lua);
    EXPECT_THROW(project->getScriptEngine("python"), Poco::NotFoundException);

    // Not exactly "lua": the exported script is not run.
    EXPECT_EQ(project->createScriptEngine("Lua"), &lua);
    // A first request starts the engine and then loads WeftCore before BenchCore.
    EXPECT_EQ(log, (Log{"start", "load WeftCore", "load BenchCore"}));
    log.clear();
    // The engine is already running, so nothing is started, loaded or executed, even though the
    // name now matches exactly.
    EXPECT_EQ(project->createScriptEngine("lua"), &lua);
    EXPECT_TRUE(log.empty());

    // Stops the engine, so the next request runs the whole sequence again, this time with the
    // exported script at its end.
    project->resetScriptEngines();
    project->setProperty("Exported Script", "x = 1");
    project->createScriptEngine("lua");
    EXPECT_EQ(log, (Log{"stop", "start", "load WeftCore", "load BenchCore", "execute 5"}));

    // Any case works here too. The engine is a local that dies before the fixture's project, so it
    // must be taken out of the registry first.
    project->unregisterScriptEngine("LUA");
    EXPECT_FALSE(project->hasScriptEngine("lua"));
}

TEST_F(ProjectTest, FailedEngineStartIsReportedAndLeavesItStopped)
{
    Log log;
    RecordingEngine lua("lua", log);
    lua.failStart = true;
    project->registerScriptEngine(&lua);
    try
    {
        project->createScriptEngine("lua");
        ADD_FAILURE() << "failed start hidden";
    }
    catch (const Poco::RuntimeException& e)
    {
        // In Poco an IOException is also a RuntimeException, so the catch alone would accept the
        // engine's raw error. The message proves that it was wrapped with the language name.
        EXPECT_EQ(e.message(), "Cannot initialize script engine 'lua': no interpreter");
    }
    // The engine is stopped after the failed start, and no module is loaded in between.
    EXPECT_EQ(log, (Log{"start", "stop"}));
    project->unregisterScriptEngine("lua");
}

// Ignores the view and returns a widget without a parent, so whoever asked for it must delete it.
QWidget* makeViewport(QGraphicsView*)
{
    return new QWidget;
}

TEST_F(ProjectTest, ViewportsByName)
{
    EXPECT_TRUE(project->registerViewport("gl", &makeViewport));
    // A taken name is refused with false and not with an exception, unlike a flow or a script
    // engine.
    EXPECT_FALSE(project->registerViewport("gl", &makeViewport));
    std::unique_ptr<QWidget> viewport(project->getCustomViewport("gl", nullptr));
    EXPECT_NE(viewport, nullptr);
    // Viewport names are case-sensitive, and an unknown one gives null instead of throwing.
    EXPECT_EQ(project->getCustomViewport("GL", nullptr), nullptr);
    EXPECT_TRUE(project->unregisterViewport("gl"));
    EXPECT_FALSE(project->unregisterViewport("gl"));
}

// The caller keeps its channel whether it lets go before or after the project.
TEST_F(ProjectTest, ALogChannelStaysTheCallersOwn)
{
    // A new Poco channel starts with one reference, which the AutoPtr takes over. Attaching adds
    // the project's own, making two.
    Poco::AutoPtr<Poco::NullChannel> detached(new Poco::NullChannel);
    Poco::AutoPtr<Poco::NullChannel> outliving(new Poco::NullChannel);
    project->attachLogChannel(detached.get());
    project->attachLogChannel(outliving.get());
    EXPECT_EQ(detached->referenceCount(), 2);
    project->detachLogChannel(detached.get());
    EXPECT_EQ(detached->referenceCount(), 1);
    // Destroys the project early, inside the test; the fixture's later reset() of the empty
    // pointer does nothing. The attached channel must drop back to one reference.
    project.reset();
    EXPECT_EQ(outliving->referenceCount(), 1);
}

TEST_F(ProjectTest, ResourcesLoadOnlyFonts)
{
    // Only the ".otf" entry is a font (the suffix test is case-sensitive); it
    // does not exist, and the error names the file without its folder.
    try
    {
        project->setProperty("Resources", "a.txt,missing/b.otf,C.TTF");
        ADD_FAILURE() << "missing font accepted";
    }
    catch (const Poco::IOException& e)
    {
        EXPECT_EQ(e.message(), "Cannot load 'b.otf' font");
    }
    // The value is stored although loading failed: the exception does not undo the change.
    EXPECT_EQ(project->getPropertyValue("Resources"), "a.txt,missing/b.otf,C.TTF");
    // With no ".otf" entry left the call passes; "C.TTF" does not exist either, so an attempt to
    // load it would throw.
    project->setProperty("Resources", "a.txt,C.TTF");
}

} // namespace
} // namespace Bench
