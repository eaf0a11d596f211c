/*
 * Implements the singleton at the root of the element tree: it owns the flow manager, keeps the
 * lists of flows, slides and plug-ins, and holds the script engines by language. The constructor
 * points the global loggers, the script factory and the trust check at this object, and the
 * destructor takes them back after the children and plug-ins are gone. Property changes arrive
 * through callbacks that set the working directory, load fonts or parse and run scripts. Scripts
 * and plug-ins are held back until the project's code is trusted.
 */
#include "Bench/Project.h"

#include "Bench/Common.h"
#include "Bench/ElementEvents.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/HelpEngine.h"
#include "Bench/Helpers.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/Settings.h"
#include "Bench/SlideElement.h"

#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptSession.h"
#include "Util/System/CodeTrust.h"
#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/Weft.h"
#include "Weft/Core/WeftVersion.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/Logger.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include <algorithm>
#include <cctype>

template class Util::System::Singleton<Bench::Project>;

namespace Bench
{

namespace
{

const char* const EngineVersion = Weft::Core::WeftVersionText;
const char* const Language = "lua";

// The project's scripts wait, with its other code, until it is trusted.
bool scriptsHeldBack()
{
    return !Util::System::CodeTrust::isTrusted();
}

// Poco guards the process environment with its own lock, so flow workers
// expanding ${...} in string properties read it safely while it changes here.
void setVariable(const char* name, const QString& value)
{
    Poco::Environment::set(name, value.toUtf8().toStdString());
}

void setWorkingDirectory(const QString& folder)
{
    if (!QDir::setCurrent(folder))
        qWarning("Cannot make '%s' the working directory", qUtf8Printable(folder));
    // Publishes the directory really in force, which is still the old one if the change above
    // failed.
    setVariable("BENCH_WORKING_DIR", QDir::currentPath());
}

template <typename E>
void addChoices(const Weft::Core::EnumEnumProperty<E, std::string>& property,
                std::initializer_list<const char*> choices)
{
    for (const char* choice : choices)
        property.addChoice(choice);
}

} // namespace

// Default text of the exported script, set by setNewProjectValues. Running it merely defines the
// three empty functions.
const char* const Project::ExportedScriptTemplate =
    "--- @fn onStart\n"
    "--- Function called just after the flow has been started.\n"
    "function onStart()\n"
    "\t-- implementation here\n"
    "end\n\n"
    "--- @fn onStop\n"
    "--- Function called just after the flow has been stopped.\n"
    "function onStop()\n"
    "\t-- implementation here\n"
    "end\n\n"
    "--- @fn onReset\n"
    "--- Function called when a reset of the flow is requested.\n"
    "function onReset()\n"
    "\t-- implementation here\n"
    "end\n\n";

// In Qt style sheets the "::" of a C++ namespace is written "--", so Bench--SlideView selects
// Bench::SlideView.
const char* const Project::StyleSheetHeader = "/* ---------------------------- */\n"
                                              "/*  PROJECT DEFAULT STYLESHEET  */\n"
                                              "/* ---------------------------- */\n"
                                              "\n"
                                              "Bench--SlideView, Bench--SlideViewerDialog\n"
                                              "{\n"
                                              "\tbackground-color:#333333;\n"
                                              "\n"
                                              "}";

// Orders names without regard to case: neither of "Lua" and "lua" is less than the other, so a map
// with this order takes them for one key. The unsigned char parameters matter because std::tolower
// is undefined for negative values.
bool Project::LanguageLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](unsigned char x, unsigned char y)
                                        { return std::tolower(x) < std::tolower(y); });
}

// The startup directory is recorded in the initializer list, before the working directory mode can
// move the process elsewhere.
Project::Project()
    : ElementBase(nullptr), _logSplitter(new Poco::SplitterChannel),
      _scriptContext(Util::Scripting::ScriptContext::Global), _startupDir(QDir::currentPath())
{
    using Weft::Core::ComponentVersion;
    // Both versions go through stripPatch before the comparison, so what it removes cannot cause a
    // mismatch. The check comes first because the destructor, which clears the global pointers set
    // below, does not run when a constructor throws.
    if (ComponentVersion::stripPatch(WeftVersion()) !=
        ComponentVersion::stripPatch(ComponentVersion::parseVersion(EngineVersion)))
        throw Poco::ApplicationException(std::string("Wrong WeftCore version! (should be ") +
                                         EngineVersion + " instead of " + WeftVersionName() + ")");

    // Raises before anything global points at this project.
    const Settings& settings = Settings::instance();

    // Both loggers write to one splitter, so a channel given to attachLogChannel receives the
    // messages of both. Weft passes everything down to trace level, while Lua drops debug and
    // trace messages.
    Poco::Logger& weftLogger = Poco::Logger::get("Weft");
    weftLogger.setChannel(_logSplitter);
    weftLogger.setLevel(Poco::Message::PRIO_TRACE);
    Weft::Core::Weft::setLogger(&weftLogger);
    Poco::Logger& luaLogger = Poco::Logger::get("Lua");
    luaLogger.setChannel(_logSplitter);
    luaLogger.setLevel(Poco::Message::PRIO_INFORMATION);
    Util::Scripting::ScriptEngine::setLogger(&luaLogger);
    Util::Scripting::ScriptEngine::setFactory(this);
    Util::Scripting::ScriptSession::setHoldBack(&scriptsHeldBack);

    synchronizeProperties();
    _properties.registerObserver(this);

    setVariable("BENCH_APPLICATION_DIR", QCoreApplication::applicationDirPath());
    setVariable("BENCH_STARTUP_DIR", _startupDir);
    // Stays empty until setPath is given a folder.
    setVariable("BENCH_PROJECT_DIR", QString());
    setVariable("BENCH_WORKING_DIR", QDir::currentPath());

    _flowManager = std::make_unique<Weft::Core::FlowManager>();

    _author.set(settings.get_savefile_author().toUtf8().toStdString());
    _version.set("1.0.0");
    _copyright.set("Copyright Quillbench contributors");
    _resources.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &Project::onResourcesChanged));
    _styleSheet.setDefaultStyleSheet(StyleSheetHeader);
    _styleSheet.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &Project::onStyleSheetChanged));
    _startingScriptText.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &Project::onScriptChanged));
    _startingScriptText.setLanguage(Language);
    _endingScriptText.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &Project::onScriptChanged));
    _endingScriptText.setLanguage(Language);
    _exportedScriptText.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &Project::onExportedScriptChanged));
    _exportedScriptText.setLanguage(Language);
    addChoices(_workingDirectoryMode, {"Application", "Project", "Startup"});
    _workingDirectoryMode.setCallback(Weft::Core::AbstractProperty::ChangeCallback(
        this, &Project::onWorkingDirectoryModeChanged));
    _workingDirectoryMode.set(ApplicationWorkingDirectory);
    addChoices(_slideState, {"NoState", "Maximized", "Fullscreen"});
    _slideState.set(NoSlideState);
    addChoices(_statusBar, {"Hidden", "Classic", "Minimal"});
    _statusBar.set(HiddenStatusBar);
    _slideButtons.set(true);

    // Pointer types: the binding modules know the objects as "Bench::Project *".
    _scriptContext.attachElement(this, typeid(Project*), "project");
    _scriptContext.attachElement(_flowManager.get(), typeid(Weft::Core::FlowManager*), "flowMgr");
    // The same flow manager is offered to scripts under two names, "flowMgr" and "flow".
    _scriptContext.attachElement(_flowManager.get(), typeid(Weft::Core::FlowManager*), "flow");
    // The lambda captures this, so the listener must be removed before the project goes; the
    // destructor does that first.
    _trustListener = Util::System::CodeTrust::addListener([this] { loadHeldPlugins(); });
}

// Takes things down from the outside in: first the callbacks that could still reach this object,
// then the children, then the plug-in elements, then the flow manager and last the global hooks.
Project::~Project()
{
    Util::System::CodeTrust::removeListener(_trustListener);
    _properties.unregisterObserver(this);
    destroyChildren();
    try
    {
        // The loops end only because each removal shortens the list. An exception abandons the
        // remaining removals, but it must not leave a destructor, so it is logged and the teardown
        // goes on.
        while (!_panelPlugins.isEmpty())
            removePanelPlugin(_panelPlugins.first());
        while (!_filterPlugins.isEmpty())
            removeFilterPlugin(_filterPlugins.first());
    }
    catch (const std::exception& e)
    {
        qWarning("Removing the plug-in elements failed: %s", e.what());
    }
    try
    {
        // Reset by hand rather than left to member destruction, so that the manager is gone before
        // the Weft logger is cleared below.
        _flowManager.reset();
    }
    catch (...)
    {
        // Going anyway.
    }
    Weft::Core::Weft::setLogger(nullptr);
    Util::Scripting::ScriptEngine::setLogger(nullptr);
    Util::Scripting::ScriptEngine::setFactory(nullptr);
    Util::Scripting::ScriptSession::setHoldBack(nullptr);
    // The loggers were handed out as plain pointers, so they are destroyed only after both
    // libraries have been told to forget them.
    Poco::Logger::destroy("Weft");
    Poco::Logger::destroy("Lua");
}

// Extends the base notification to the lists kept here, from flows, panels and slides to the
// plug-ins. clean() calls it last, when the project is already empty.
void Project::notifyReset()
{
    ElementBase::notifyReset();
    for (FilterManagerElement* flow : _filterManagers)
        flow->notifyReset();
    for (PanelElement* panel : getPanels())
        panel->notifyReset();
    for (SlideElement* slide : _slides)
        slide->notifyReset();
    for (PanelPluginElement* plugin : _panelPlugins)
        plugin->notifyReset();
    for (FilterPluginElement* plugin : _filterPlugins)
        plugin->notifyReset();
}

QString Project::getHelpContent(const QString& key) const
{
    // Created on the first call and reused afterwards. The key "brief", for instance, is looked up
    // as "elementbase.brief".
    static HelpEngine help("Project", QString(), QString());
    return help.getValue("elementbase." + key);
}

void Project::setFileName(const QString& name)
{
    if (name == _fileName)
        return;
    // The new name is stored before the event goes out, so receivers see it on the project and
    // find the old one in the event.
    const QString previous = _fileName;
    _fileName = name;
    sendEvent(RenameElementEvent(this, previous));
}

void Project::setPath(const QString& dir)
{
    if (dir == _path)
        return;
    // An empty folder must stay empty, since that marks a project without a location; only other
    // values are made absolute.
    _path.clear();
    if (!dir.isEmpty())
        _path = Helpers::makeAbsolute(dir);
    // In project mode the working directory follows the path, so it is applied again after each
    // change.
    onWorkingDirectoryModeChanged();
    setVariable("BENCH_PROJECT_DIR", _path);
}

QString Project::getFilePath() const
{
    // The file name is kept without its extension, which is added here.
    return QDir(_path).filePath(_fileName + "." + Common::ProjectExtension);
}

void Project::updateSaveDate(const QDateTime& when)
{
    // Kept in local time: 10:00 UTC is stored as 12:00 on a machine two hours ahead.
    _saveDate = when.toLocalTime();
    notifyContentChanged();
}

QString Project::getWeftVersion()
{
    return EngineVersion;
}

// Throws for an unacceptable name or one already in use. The new flow joins the list before its
// arrival is announced, so receivers can already find it by name.
FilterManagerElement* Project::createFilterManager(const QString& name)
{
    ElementHelpers::throwIfWrong(FilterManagerElement::Type, name);
    if (hasFilterManager(name))
        throw Poco::ExistsException(
            ElementHelpers::existExceptionText(FilterManagerElement::Type, name, nullptr));
    // The unique_ptr frees the flow if setting the default colour throws; release() then hands it
    // over to the list of plain pointers.
    std::unique_ptr<FilterManagerElement> flow(new FilterManagerElement(name));
    std::string color;
    Weft::Core::PropertyTextForm<QColor>::write(
        Settings::instance().get_colors_defaultFilterManager(), color);
    flow->getProperty("Color").setIfChanged(color);
    FilterManagerElement* created = flow.release();
    _filterManagers.append(created);
    notifyChildAdded(created);
    return created;
}

void Project::removeFilterManager(FilterManagerElement* flow)
{
    if (!flow)
        throw Poco::NullPointerException(
            ElementHelpers::nullExceptionText(FilterManagerElement::Type));
    if (!_filterManagers.contains(flow))
        throw Poco::NotFoundException(ElementHelpers::notFoundExceptionText(
            FilterManagerElement::Type, flow->getDisplayName(), nullptr));
    // Declared before the other steps so that its destructor runs last, when the flow has been
    // stopped and has left the list.
    ScopedDestroyChild destroy(flow);
    flow->stop();
    _filterManagers.removeOne(flow);
}

bool Project::hasFilterManager(const QString& name) const
{
    return std::any_of(_filterManagers.begin(), _filterManagers.end(),
                       [&name](const FilterManagerElement* flow)
                       { return flow->getElementName() == name; });
}

// Throws when no flow has this name, so the result is never null; hasFilterManager answers the
// same question without an exception.
FilterManagerElement* Project::getFilterManager(const QString& name) const
{
    for (FilterManagerElement* flow : _filterManagers)
    {
        if (flow->getElementName() == name)
            return flow;
    }
    throw Poco::NotFoundException(
        ElementHelpers::notFoundExceptionText(FilterManagerElement::Type, name, nullptr));
}

// Empties the project for reuse but leaves the plug-in elements in place, which only the
// destructor removes in bulk.
void Project::clean()
{
    // Forgotten first, so that a later grant of trust does not load plug-ins that were waiting for
    // the project being closed.
    _heldPlugins.clear();
    setFileName(QString());
    setPath(QString());
    _saveDate = QDateTime();
    setNewProjectValues();
    // A stopped engine is started afresh by createScriptEngine, which then runs the exported
    // script set just above.
    resetScriptEngines();
    removeLinks();
    while (!_slides.isEmpty())
        removeSlide(_slides.first());
    while (!_filterManagers.isEmpty())
        removeFilterManager(_filterManagers.first());
    removePanels();
    removeSharedPins();
    _styleSheet.set(std::string());
    _installedStyleSheets.clear();
    updateDefaultStyleSheet();
    notifyReset();
}

void Project::setNewProjectValues()
{
    _version.set("1.0.0");
    _author.set(Settings::instance().get_savefile_author().toUtf8().toStdString());
    _description.set(std::string());
    _copyright.set("Copyright Quillbench contributors");
    _title.set(std::string());
    _startingScriptText.set(std::string());
    _endingScriptText.set(std::string());
    // Unlike the start and end scripts, this one is not emptied but gets the template with its
    // three stubs.
    _exportedScriptText.set(ExportedScriptTemplate);
    _statusBar.set(HiddenStatusBar);
    _workingDirectoryMode.set(ApplicationWorkingDirectory);
}

void Project::destroyChildren()
{
    // Links are removed before the slides, flows and panels, in the same order as in clean().
    removeLinks();
    while (!_slides.isEmpty())
        removeSlide(_slides.first());
    while (!_filterManagers.isEmpty())
        removeFilterManager(_filterManagers.first());
    removePanels();
    removeSharedPins();
    ElementBase::destroyChildren();
}

// Engines are keyed by language name, and a second one for the same language is refused rather
// than replacing the first.
void Project::registerScriptEngine(Util::Scripting::ScriptEngine* engine)
{
    const std::string name = engine->languageName();
    if (_scriptEngines.count(name))
        throw Poco::ExistsException("Script engine '" + name + "' already registered");
    _scriptEngines[name] = engine;
}

void Project::unregisterScriptEngine(const std::string& name)
{
    const auto found = _scriptEngines.find(name);
    // An unknown name is ignored, so unregistering twice does no harm.
    if (found == _scriptEngines.end())
        return;
    try
    {
        found->second->stop();
    }
    catch (...)
    {
        // The engine is forgotten anyway.
    }
    _scriptEngines.erase(found);
}

// Returns null for an unregistered language. getScriptEngine turns that into an exception and
// hasScriptEngine into false.
Util::Scripting::ScriptEngine* Project::tryGetScriptEngine(const std::string& name) const
{
    const auto found = _scriptEngines.find(name);
    return found == _scriptEngines.end() ? nullptr : found->second;
}

Util::Scripting::ScriptEngine* Project::getScriptEngine(const std::string& name) const
{
    Util::Scripting::ScriptEngine* engine = tryGetScriptEngine(name);
    if (!engine)
        throw Poco::NotFoundException("Script engine '" + name + "' not found!");
    return engine;
}

bool Project::hasScriptEngine(const std::string& name) const
{
    return tryGetScriptEngine(name) != nullptr;
}

void Project::resetScriptEngines()
{
    for (const auto& engine : _scriptEngines)
        engine.second->stop();
}

// Builds no engine: it looks up the registered one and starts it if needed. An engine already
// running is returned as it is, without running the exported script again. An unregistered
// language throws.
Util::Scripting::ScriptEngine* Project::createScriptEngine(const std::string& language) const
{
    Util::Scripting::ScriptEngine* engine = getScriptEngine(language);
    if (engine->isStarted())
        return engine;
    try
    {
        engine->start();
        engine->loadModule("WeftCore");
        engine->loadModule("BenchCore");
        // The exported script comes after the modules, so it can use them. A false result does not
        // fail the start; it is remembered for retryExportedScript.
        if (language == Language)
            _exportedScriptFailed = !engine->execute(_exportedScriptText.get());
    }
    catch (const Poco::Exception& e)
    {
        try
        {
            // Stopped again so that the next call does not take a half-prepared engine for a
            // started one.
            engine->stop();
        }
        catch (...)
        {
            // The start failure is the one reported.
        }
        throw Poco::RuntimeException("Cannot initialize script engine '" + language +
                                     "': " + e.message());
    }
    return engine;
}

void Project::retryExportedScript() const
{
    Util::Scripting::ScriptEngine* engine = tryGetScriptEngine(Language);
    // Runs the script only if its last run failed and the engine is up. A success clears the flag,
    // so further calls do nothing.
    if (_exportedScriptFailed && engine && engine->isStarted())
        _exportedScriptFailed = !engine->execute(_exportedScriptText.get());
}

// The splitter takes a reference of its own: a bare pointer would hand it the
// caller's, and the channel would be freed under the caller when either lets go.
void Project::attachLogChannel(Poco::Channel* channel)
{
    _logSplitter->addChannel(Poco::Channel::Ptr(channel, true));
}

void Project::detachLogChannel(Poco::Channel* channel)
{
    // The shared pointer again counts a reference of its own; otherwise its end would release the
    // one held by the caller.
    _logSplitter->removeChannel(Poco::Channel::Ptr(channel, true));
}

bool Project::registerViewport(const std::string& name, const ViewportCreator& creator)
{
    // An existing creator is not overwritten: registering a name a second time returns false and
    // the first creator stays.
    return _viewports.emplace(name, creator).second;
}

bool Project::unregisterViewport(const std::string& name)
{
    return _viewports.erase(name) > 0;
}

QWidget* Project::getCustomViewport(const std::string& name, QGraphicsView* view) const
{
    const auto found = _viewports.find(name);
    // Null tells the caller that no creator is registered under this name.
    return found == _viewports.end() ? nullptr : found->second(view);
}

std::string Project::getDefaultStyleSheet() const
{
    return _styleSheet.getDefaultStyleSheet();
}

void Project::onWorkingDirectoryModeChanged()
{
    switch (_workingDirectoryMode.get())
    {
    case ProjectWorkingDirectory:
        // A project without a path has no folder yet, so the application folder stands in for it.
        setWorkingDirectory(_path.isEmpty() ? QCoreApplication::applicationDirPath() : _path);
        break;
    case StartupWorkingDirectory:
        setWorkingDirectory(_startupDir);
        break;
    default:
        setWorkingDirectory(QCoreApplication::applicationDirPath());
        break;
    }
}

void Project::onResourcesChanged()
{
    for (const std::string& resource : _resources.get())
    {
        // Other resources are skipped, as only font files need registering with Qt.
        if (!Helpers::endsWith(resource, ".ttf") && !Helpers::endsWith(resource, ".otf"))
            continue;
        const QString file = QString::fromStdString(resource);
        // Qt returns -1 for a font it cannot load. The exception ends the loop, so later fonts in
        // the list are not reached, while earlier ones stay registered.
        if (QFontDatabase::addApplicationFont(file) < 0)
            throw Poco::IOException("Cannot load '" + QFileInfo(file).fileName().toStdString() +
                                    "' font");
    }
}

void Project::onScriptChanged()
{
    // One callback serves both texts, so a change to either parses both again. Nothing is executed
    // at this point.
    _startingScript.parse(_startingScriptText.get(), Language);
    _endingScript.parse(_endingScriptText.get(), Language);
}

void Project::onExportedScriptChanged()
{
    // A script read from a file that is not trusted yet (an import into a
    // running project) waits: trusting the project runs it.
    if (Util::Scripting::ScriptSession::areScriptsHeldBack())
        return;
    Util::Scripting::ScriptEngine* engine = tryGetScriptEngine(Language);
    // Without a running engine nothing is lost, because createScriptEngine executes the current
    // text when it starts one.
    if (engine && engine->isStarted())
        _exportedScriptFailed = !engine->execute(_exportedScriptText.get());
}

} // namespace Bench
