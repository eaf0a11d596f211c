// The root of the element tree and the one open project: it owns the flows
// and the engine's flow manager, keeps the project file's identity, carries
// the project properties, sets the environment variables through which
// blocks, scripts and tools find the application, start-up, project and
// working folders, and is the factory that starts script engines. "New" and
// "open" reuse it through clean(). Settings must exist before it is made.
// GUI thread only.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"
#include "Bench/PanelManager.h"
#include "Bench/PinManager.h"

#include "QtUtil/CssProperty.h"
#include "QtUtil/HtmlProperty.h"

#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptEngineFactory.h"
#include "Util/Scripting/ScriptFunction.h"
#include "Util/System/Singleton.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/ScriptProperty.h"
#include "Weft/Core/ValueProperty.h"
#include "Weft/Core/VectorProperty.h"

#include <Poco/AutoPtr.h>
#include <Poco/SplitterChannel.h>
#include <QDateTime>
#include <QStringList>

#include <map>
#include <vector>

class QGraphicsView;
class QWidget;
#include <memory>

namespace Weft
{
namespace Core
{
class ComponentVersion;
class FlowManager;
} // namespace Core
} // namespace Weft

namespace Bench
{

// Declared exported before the instantiation below, which takes its visibility.
class BENCH_CORE_API Project;
class FilterManagerElement;
class FilterPluginElement;
class InputPinElement;
class LinkElement;
class OutputPinElement;
class PanelElement;
class PanelPluginElement;
class PluginElement;
class SharedOutputPinElement;
class SlideElement;

} // namespace Bench

// The one instance pointer lives in BenchCore.
extern template class Util::System::Singleton<Bench::Project>;

namespace Bench
{

class BENCH_CORE_API Project : public ElementBase,
                               public Util::System::Singleton<Project>,
                               public Util::Scripting::ScriptEngineFactory,
                               public PanelManager,
                               public PinManager
{
public:
    static const unsigned Type = ElementType::Project;

    enum WorkingDirectoryMode
    {
        ApplicationWorkingDirectory = 0,
        ProjectWorkingDirectory = 1,
        StartupWorkingDirectory = 2
    };
    enum SlideStateMode
    {
        NoSlideState = 0,
        MaximizedSlideState = 1,
        FullscreenSlideState = 2
    };
    enum StatusBarMode
    {
        HiddenStatusBar = 0,
        ClassicStatusBar = 1,
        MinimalStatusBar = 2
    };

    // Language names compared ASCII case-insensitively.
    struct BENCH_CORE_API LanguageLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using ScriptEngines = std::map<std::string, Util::Scripting::ScriptEngine*, LanguageLess>;
    using FilterManagers = QList<FilterManagerElement*>;
    using FilterPlugins = QList<FilterPluginElement*>;
    using PanelPlugins = QList<PanelPluginElement*>;
    using Slides = QList<SlideElement*>;
    using Links = QList<LinkElement*>;
    using SharedPins = QList<SharedOutputPinElement*>;
    // Makes the viewport widget of a panel's view.
    using ViewportCreator = Util::System::Functor<QWidget*, Util::System::Seq<QGraphicsView*>>;

    // Raises Poco::ApplicationException when the engine library is of another version.
    Project();
    ~Project() override;

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _fileName; }
    void notifyReset() override;
    // From the built-in "Project" document.
    QString getHelpContent(const QString& key) const override;

    const QString& getFileName() const { return _fileName; }
    void setFileName(const QString& name);
    const QString& getDirPath() const { return _path; }
    // Re-applies the working-directory mode and sets BENCH_PROJECT_DIR.
    void setPath(const QString& dir);
    QString getFilePath() const;
    const QDateTime& getSaveDate() const { return _saveDate; }
    void updateSaveDate(const QDateTime& when);
    static QString getWeftVersion();
    Weft::Core::FlowManager& getFlowManager() const { return *_flowManager; }

    FilterManagerElement* createFilterManager(const QString& name);
    void removeFilterManager(FilterManagerElement* flow);
    bool hasFilterManager(const QString& name) const;
    FilterManagerElement* getFilterManager(const QString& name) const;
    const FilterManagers& getFilterManagers() const { return _filterManagers; }

    // Plug-in elements, unique by name and version. A null version finds the
    // highest version of that name (suffix ignored; the first of equals).
    // Names and version texts must fit a library file name.
    FilterPluginElement* createFilterPlugin(const QString& name,
                                            const Weft::Core::ComponentVersion& version);
    PanelPluginElement* createPanelPlugin(const QString& name,
                                          const Weft::Core::ComponentVersion& version);
    FilterPluginElement* findFilterPlugin(const QString& name,
                                          const Weft::Core::ComponentVersion& version) const;
    PanelPluginElement* findPanelPlugin(const QString& name,
                                        const Weft::Core::ComponentVersion& version) const;
    FilterPluginElement* getFilterPlugin(const QString& name,
                                         const Weft::Core::ComponentVersion& version) const;
    PanelPluginElement* getPanelPlugin(const QString& name,
                                       const Weft::Core::ComponentVersion& version) const;
    bool hasFilterPlugin(const QString& name, const Weft::Core::ComponentVersion& version) const;
    bool hasPanelPlugin(const QString& name, const Weft::Core::ComponentVersion& version) const;
    void removePlugin(PluginElement* plugin);
    void removeFilterPlugin(FilterPluginElement* plugin);
    void removePanelPlugin(PanelPluginElement* plugin);
    const FilterPlugins& getFilterPlugins() const { return _filterPlugins; }
    const PanelPlugins& getPanelPlugins() const { return _panelPlugins; }
    // The block plug-ins, then the GUI plug-ins.
    QList<PluginElement*> getPlugins() const;
    // A plug-in library from the folder of a project not trusted yet: it
    // loads when the project is trusted (a new project forgets it).
    void holdPluginUntilTrusted(const QString& path);
    bool isPluginHeld(const QString& path) const { return _heldPlugins.contains(path); }

    // The slide show, in order.
    SlideElement* createSlide(const QString& name);
    // A slide that is not here is ignored.
    void removeSlide(SlideElement* slide);
    // An index outside the slide show does nothing.
    void moveSlide(SlideElement* slide, int index);
    int getSlideIndex(const SlideElement* slide) const;
    bool hasSlide(const QString& name) const;
    SlideElement* getSlide(const QString& name) const;
    SlideElement* getSlide(int index) const;
    const Slides& getSlides() const { return _slides; }

    // Links the pins and attaches them in the engine at once; true requests
    // an asynchronous link. The link stays when the engine refuses (inactive)
    // and the refusal is thrown.
    LinkElement* createLink(OutputPinElement* out, InputPinElement* in, bool asynchronous);
    // Poco::NotFoundException for a link that is not here.
    void removeLink(LinkElement* link);
    // Nothing when the pins are not linked.
    void removeLink(OutputPinElement* out, InputPinElement* in);
    LinkElement* tryGetLink(const OutputPinElement* out, const InputPinElement* in) const;
    LinkElement* getLink(const OutputPinElement* out, const InputPinElement* in) const;
    const Links& getLinks() const { return _links; }

    // Offers an output pin of a block or group directly in a flow to the
    // slides under a name unique among the shared pins; a pin is shared once.
    SharedOutputPinElement* createSharedPin(const QString& name, OutputPinElement* pin);
    // Poco::NotFoundException for a shared pin that is not here.
    void removeSharedPin(SharedOutputPinElement* pin);
    // The shared pin that shares source; nothing when there is none.
    void removeSharedPin(OutputPinElement* source);
    bool hasSharedPin(const OutputPinElement* source) const;
    bool hasSharedPin(const QString& name) const;
    SharedOutputPinElement* getSharedPin(const OutputPinElement* source) const;
    SharedOutputPinElement* getSharedPin(const QString& name) const;
    const SharedPins& getSharedPins() const { return _sharedPins; }

    ElementBase* toElement() override { return this; }

    // An empty, unsaved project again; plug-in elements stay.
    void clean();

    void registerScriptEngine(Util::Scripting::ScriptEngine* engine);
    // Stops the engine and forgets it; the engine is not deleted.
    void unregisterScriptEngine(const std::string& name);
    Util::Scripting::ScriptEngine* getScriptEngine(const std::string& name) const;
    Util::Scripting::ScriptEngine* tryGetScriptEngine(const std::string& name) const;
    bool hasScriptEngine(const std::string& name) const;
    const ScriptEngines& getScriptEngines() const { return _scriptEngines; }
    void resetScriptEngines();
    // Starts the engine on first use, loads the binding modules and runs the
    // exported script.
    Util::Scripting::ScriptEngine* createScriptEngine(const std::string& language) const override;
    // Runs the exported script again in the started engine when its last run
    // there failed (a file it loads had changed since the trust); failures
    // reach the script listener.
    void retryExportedScript() const;
    const Util::Scripting::ScriptFunction& getStartingScript() const { return _startingScript; }
    const Util::Scripting::ScriptFunction& getEndingScript() const { return _endingScript; }
    const Util::Scripting::ScriptFunction& getExportedScript() const { return _exportedScript; }
    Util::Scripting::ScriptContext& scriptContext() { return _scriptContext; }

    void attachLogChannel(Poco::Channel* channel);
    void detachLogChannel(Poco::Channel* channel);

    // False, keeping the old creator, when the name is taken.
    bool registerViewport(const std::string& name, const ViewportCreator& creator);
    bool unregisterViewport(const std::string& name);
    // Null for an unknown name.
    QWidget* getCustomViewport(const std::string& name, QGraphicsView* view) const;

    // The StyleSheet property's default style sheet, without its value.
    std::string getDefaultStyleSheet() const override;
    // The default style sheet is the header, then the style sheets of the
    // GUI plug-ins of the enabled panels, in installation order.
    void installDefaultStyleSheet(const PanelPluginElement* plugin);
    void uninstallDefaultStyleSheet(const PanelPluginElement* plugin);

    static const char* const ExportedScriptTemplate;
    static const char* const StyleSheetHeader;

protected:
    const Weft::Core::PropertyBag* getPropertyBag() const override { return &_properties; }
    void destroyChildren() override;
    // A shared pin goes with the pin it shares; a GUI plug-in's style sheet
    // with the plug-in's last panel.
    void childEvent(const ElementEvent& event) override;

    void onWorkingDirectoryModeChanged();
    void onResourcesChanged();
    void onScriptChanged();
    void onExportedScriptChanged();
    // Hands the full style sheet to the slides and the project's panels.
    void onStyleSheetChanged();

private:
    void setNewProjectValues();
    void loadHeldPlugins();
    // Before the pins at their ends go.
    void removeLinks();
    // Those left once the pins they share are gone.
    void removeSharedPins();
    void updateDefaultStyleSheet();
    void onPanelDestroying(const PanelElement* panel);

    QString _fileName;
    QString _path;
    QDateTime _saveDate;
    std::unique_ptr<Weft::Core::FlowManager> _flowManager;
    FilterPlugins _filterPlugins;                                 // owned, creation order
    PanelPlugins _panelPlugins;                                   // owned, creation order
    FilterManagers _filterManagers;                               // owned, creation order
    ScriptEngines _scriptEngines;                                 // not owned
    Slides _slides;                                               // owned, slide-show order
    Links _links;                                                 // owned, creation order
    std::vector<const PanelPluginElement*> _installedStyleSheets; // not owned
    SharedPins _sharedPins; // owned, creation order; each also in the output-pin list
    Poco::AutoPtr<Poco::SplitterChannel> _logSplitter;
    std::map<std::string, ViewportCreator> _viewports;
    Weft::Core::PropertyBag _properties;
    Util::Scripting::ScriptContext _scriptContext;
    Util::Scripting::ScriptFunction _startingScript;
    Util::Scripting::ScriptFunction _endingScript;
    Util::Scripting::ScriptFunction _exportedScript;
    mutable bool _exportedScriptFailed = false; // its last run in the started engine
    QString _startupDir;
    QStringList _heldPlugins; // library paths waiting for the trust
    int _trustListener = 0;

    Weft::Core::ValueProperty<std::string> _author{"Author", &_properties};
    Weft::Core::ValueProperty<std::string> _version{"Version", &_properties};
    Weft::Core::ValueProperty<std::string> _title{"Title", &_properties};
    QtUtil::HtmlProperty _description{"Description", &_properties};
    Weft::Core::ValueProperty<std::string> _copyright{"Copyright", &_properties};
    Weft::Core::EnumEnumProperty<WorkingDirectoryMode, std::string> _workingDirectoryMode{
        "WorkingDirectoryMode", &_properties};
    Weft::Core::VectorProperty<std::string> _resources{"Resources", &_properties};
    QtUtil::CssProperty _styleSheet{"StyleSheet", &_properties};
    Weft::Core::ScriptProperty _startingScriptText{"Starting Script", &_properties};
    Weft::Core::ScriptProperty _endingScriptText{"Ending Script", &_properties};
    Weft::Core::ScriptProperty _exportedScriptText{"Exported Script", &_properties};
    Weft::Core::EnumEnumProperty<SlideStateMode, std::string> _slideState{"SlideState",
                                                                          &_properties};
    Weft::Core::EnumEnumProperty<StatusBarMode, std::string> _statusBar{"StatusBar", &_properties};
    Weft::Core::ValueProperty<bool> _slideButtons{"SlideButtons", &_properties};
};

} // namespace Bench
