// The project root and the player facade.
namespace Bench
{

class Project : public ElementBase, public PanelManager, public PinManager
{
public:
    static const unsigned Type = Bench::ElementType::Project;
    unsigned getType() const;
    QString getElementName() const;
    void notifyReset();
    QString getHelpContent(const QString& key) const;
    const QString& getFileName() const;
    void setFileName(const QString& name);
    const QString& getDirPath() const;
    void setPath(const QString& dir);
    QString getFilePath() const;
    static QString getWeftVersion();
    FilterManagerElement* createFilterManager(const QString& name);
    void removeFilterManager(FilterManagerElement* flow);
    bool hasFilterManager(const QString& name) const;
    FilterManagerElement* getFilterManager(const QString& name) const;
    const QList<Bench::FilterManagerElement*>& getFilterManagers() const;
    FilterPluginElement* createFilterPlugin(const QString& name, const Weft::Core::ComponentVersion& version);
    PanelPluginElement* createPanelPlugin(const QString& name, const Weft::Core::ComponentVersion& version);
    FilterPluginElement* findFilterPlugin(const QString& name, const Weft::Core::ComponentVersion& version) const;
    PanelPluginElement* findPanelPlugin(const QString& name, const Weft::Core::ComponentVersion& version) const;
    FilterPluginElement* getFilterPlugin(const QString& name, const Weft::Core::ComponentVersion& version) const;
    PanelPluginElement* getPanelPlugin(const QString& name, const Weft::Core::ComponentVersion& version) const;
    bool hasFilterPlugin(const QString& name, const Weft::Core::ComponentVersion& version) const;
    bool hasPanelPlugin(const QString& name, const Weft::Core::ComponentVersion& version) const;
    void removePlugin(PluginElement* plugin);
    void removeFilterPlugin(FilterPluginElement* plugin);
    void removePanelPlugin(PanelPluginElement* plugin);
    const QList<Bench::FilterPluginElement*>& getFilterPlugins() const;
    const QList<Bench::PanelPluginElement*>& getPanelPlugins() const;
    QList<Bench::PluginElement*> getPlugins() const;
    SlideElement* createSlide(const QString& name);
    void removeSlide(SlideElement* slide);
    void moveSlide(SlideElement* slide, int index);
    int getSlideIndex(const SlideElement* slide) const;
    bool hasSlide(const QString& name) const;
    SlideElement* getSlide(const QString& name) const;
    SlideElement* getSlide(int index) const;
    const QList<Bench::SlideElement*>& getSlides() const;
    LinkElement* createLink(OutputPinElement* out, InputPinElement* in, bool asynchronous);
    void removeLink(LinkElement* link);
    void removeLink(OutputPinElement* out, InputPinElement* in);
    LinkElement* tryGetLink(const OutputPinElement* out, const InputPinElement* in) const;
    LinkElement* getLink(const OutputPinElement* out, const InputPinElement* in) const;
    const QList<Bench::LinkElement*>& getLinks() const;
    SharedOutputPinElement* createSharedPin(const QString& name, OutputPinElement* pin);
    void removeSharedPin(SharedOutputPinElement* pin);
    void removeSharedPin(OutputPinElement* source);
    bool hasSharedPin(const OutputPinElement* source) const;
    bool hasSharedPin(const QString& name) const;
    SharedOutputPinElement* getSharedPin(const OutputPinElement* source) const;
    SharedOutputPinElement* getSharedPin(const QString& name) const;
    const QList<Bench::SharedOutputPinElement*>& getSharedPins() const;
    ElementBase* toElement();
    void clean();
    bool hasScriptEngine(const std::string& name) const;
    std::string getDefaultStyleSheet() const;
    void installDefaultStyleSheet(const PanelPluginElement* plugin);
    void uninstallDefaultStyleSheet(const PanelPluginElement* plugin);
};
%extend Project
{
    static Bench::Project& instance() { return Bench::Project::instance(); }
    static Bench::Project* instancePtr() { return Bench::Project::instancePtr(); }
    LinkElement* createLink(OutputPinElement* out, InputPinElement* in) { return $self->createLink(out, in, false); }
    FilterPluginElement* findFilterPlugin(const QString& name)
    {
        return Bindings::findLoadedPlugin($self->getFilterPlugins(), name);
    }
    FilterPluginElement* getFilterPlugin(const QString& name)
    {
        return Bindings::getLoadedPlugin($self->getFilterPlugins(), name);
    }
    PanelPluginElement* findPanelPlugin(const QString& name)
    {
        return Bindings::findLoadedPlugin($self->getPanelPlugins(), name);
    }
    PanelPluginElement* getPanelPlugin(const QString& name)
    {
        return Bindings::getLoadedPlugin($self->getPanelPlugins(), name);
    }
    PanelElement* createPanel(const QString& name, PanelFactoryElement* factory)
    {
        return Bindings::createEnabledPanel(*$self, name, factory);
    }
}

class PlayerManager
{
public:
    static PlayerManager& instance();
    bool isRunningFromBuilder() const;
    void refresh();
    SlideElement* getCurrentSlide() const;
    SlideElement* getParentSlide() const;
    void gotoSlide(SlideElement* slide);
    void gotoSlide(const QString& name);
    void gotoSlideIndex(int index);
    void gotoNextSlide();
    void gotoPreviousSlide();
    void openSlide(SlideElement* slide, bool bFixedSize = false);
    void openSlide(const QString& name, bool bFixedSize = false);
    void openSlideIndex(int index, bool bFixedSize = false);
    void setStatusMessage(const QString& message);
    void setStatusMessage(const QString& message, int duration);
    void clearStatusMessage();
    void setProgressBarEnabled(bool enabled);
    void setProgressBarProgress(int progress);
    void setProgressBarRange(int minimum, int maximum);
    void showHelp();
    void hideHelp();
    void showHelpSlide(int index);
    void showHelpAnchor(const QString& anchor);
    void close(bool runScripts = true);
    void runStartingScript();
    void runEndingScript();
    QString showSaveFileDialog(const QString& caption, const QString& directory = QString(),
                               const QString& filter = QString());
    QString showOpenFileDialog(const QString& caption, const QString& directory = QString(),
                               const QString& filter = QString());
    QString showFolderDialog(const QString& caption, const QString& directory = QString());
    QString showMessage(const QString& title, const QString& text, const QString& icon = QString(),
                        const QString& buttons = "ok");
    QStringList getCommandLine() const;
};

} // namespace Bench
