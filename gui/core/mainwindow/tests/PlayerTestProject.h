// A project for the slide show's script tests: slides s0, s1, s2 and the
// real Lua engine plug-in with the stand-in binding modules it loads. The
// scripts set here append their name to a log file that the test reads, or
// fail with error().
#pragma once

#include "Bench/PanelPluginElement.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerDialog.h"
#include "Bench/Testing/RecordingScriptListener.h"
#include "Bench/Testing/TestProject.h"
#include "QuillbenchVersion.h"

#include "Util/Scripting/ScriptEngine.h"

#include <Poco/Environment.h>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cctype>
#include <string>

namespace Bench
{
namespace Testing
{

class PlayerTestProject
{
public:
    explicit PlayerTestProject(const char* name)
        : _project(name), _searchPath(Poco::Environment::get("PATH", ""))
    {
        Poco::Environment::set("PATH", std::string(PROJECT_BINDINGS_FOLDER) + ":" + _searchPath);
        Util::Scripting::ScriptEngine::setListener(&listener);
        PanelPluginElement* lua =
            _project->createPanelPlugin("Lua", Weft::Core::ComponentVersion(QB_BENCH_VERSION));
        lua->setPath(LUA_PLUGIN_PATH);
        lua->load();
        for (const char* slide : {"s0", "s1", "s2"})
            _project->createSlide(slide);
    }
    ~PlayerTestProject()
    {
        Util::Scripting::ScriptEngine::setListener(nullptr);
        Poco::Environment::set("PATH", _searchPath);
    }

    Project& operator*() const { return *_project; }
    Project* operator->() const { return _project.get(); }
    SlideElement* slide(int index) const { return _project->getSlide(index); }

    // The project's "Starting Script" and "Ending Script" log "project
    // starting" and "project ending"; each slide's three scripts log
    // "<slide> starting", "<slide> ready" and "<slide> ending".
    void logEveryScript()
    {
        logScript(*_project, "Starting Script", "project starting");
        logScript(*_project, "Ending Script", "project ending");
        for (SlideElement* slide : _project->getSlides())
            for (const char* which : {"starting", "ready", "ending"})
                logScript(*slide, scriptProperty(which),
                          slide->getElementName().toStdString() + " " + which);
    }
    void logScript(ElementBase& element, const std::string& property, const std::string& entry)
    {
        element.setProperty(QString::fromStdString(property), "local f = assert(io.open([[" +
                                                                  logPath() +
                                                                  "]], 'a'))\n"
                                                                  "f:write('" +
                                                                  entry + "\\n')\nf:close()");
    }
    void failScript(ElementBase& element, const std::string& property)
    {
        element.setProperty(QString::fromStdString(property), "error('refused')");
    }
    // "Starting Script", "Ready Script" or "Ending Script" of a slide.
    static std::string scriptProperty(const std::string& which)
    {
        std::string name = which + " Script";
        name[0] = static_cast<char>(std::toupper(name[0]));
        return name;
    }

    // Shows the window with the slide and lets its first scripts run; the
    // log starts empty after. False when a script failed.
    bool showStarted(SlideViewerDialog& window, int index)
    {
        window.show();
        const bool started = window.setSlide(slide(index));
        QCoreApplication::processEvents();
        takeLog();
        return started;
    }

    // The entries logged since the last call.
    QStringList takeLog()
    {
        QFile file(QString::fromStdString(logPath()));
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        file.close();
        file.remove();
        return lines;
    }

    RecordingScriptListener listener;

private:
    std::string logPath() const { return _folder.filePath("scripts.log").toStdString(); }

    TestProject _project;
    std::string _searchPath;
    QTemporaryDir _folder;
};

} // namespace Testing
} // namespace Bench
