// Plug-ins of the project and the factories they offer.
namespace Bench
{

class PluginElement : public ElementBase
{
public:
    static const unsigned Type = Bench::ElementType::Plugin;
    unsigned getType() const;
    QString getElementName() const;
    QString getDisplayName() const;
    QString getHelpContent(const QString& key) const;
    QStringList getHelpKeys(const QString& key) const;
    void load();
    void unload();
    bool isLoaded() const;
    bool isRequired() const;
    QString getLibraryName() const;
    PluginElement* findCompatiblePlugin(const Weft::Core::ComponentVersion& version) const;
    FactoryElement* findFactory(const QString& name) const;
    static QString pluginName(const QString& name, const QString& versionText);
    const QString& getVersionName() const;
    const QString& getPath() const;
    const QList<Bench::FactoryElement*>& getFactories() const;
    bool isFound() const;
    void setPath(const QString& path);
    bool hasFactory(const QString& name) const;
    FactoryElement* getFactory(const QString& name) const;
    QList<Bench::PluginElement*> getCompatiblePlugins() const;
    PluginElement* getCompatiblePlugin(const Weft::Core::ComponentVersion& version) const;
    void enableInstances();
    void disableInstances();
};
%extend PluginElement
{
    std::string getVersion() const { return $self->getVersion().toString(); }
}

class PanelPluginElement : public PluginElement
{
public:
    static const unsigned Type = Bench::ElementType::PanelPlugin;
    unsigned getType() const;
    QString getHelpContent(const QString& key) const;
    QStringList getHelpKeys(const QString& key) const;
    void load();
    void unload();
    bool isLoaded() const;
    QString getLibraryName() const;
    PluginElement* findCompatiblePlugin(const Weft::Core::ComponentVersion& version) const;
    PanelFactoryElement* findFactory(const QString& name) const;
    PanelFactoryElement* getFactory(const QString& name) const;
    QList<Bench::PanelFactoryElement*> getFactories() const;
    PanelFactoryElement* createFactory(const QString& name);
    bool isCompatibleWith(unsigned mask) const;
    const std::string& getDefaultStylesheet() const;
    void setDefaultStylesheet(const std::string& css);
};
%extend PanelPluginElement
{
    int getPluginType() const { return $self->getPluginType(); }
}

class FilterPluginElement : public PluginElement
{
public:
    static const unsigned Type = Bench::ElementType::FilterPlugin;
    unsigned getType() const;
    QString getHelpContent(const QString& key) const;
    QStringList getHelpKeys(const QString& key) const;
    void load();
    void unload();
    bool isLoaded() const;
    QString getLibraryName() const;
    PluginElement* findCompatiblePlugin(const Weft::Core::ComponentVersion& version) const;
    FilterFactoryElement* findFactory(const QString& name) const;
    FilterFactoryElement* getFactory(const QString& name) const;
    QList<Bench::FilterFactoryElement*> getFactories() const;
    const Weft::Core::PluginMetaData& getInternalMetaData() const;
    FilterFactoryElement* createFactory(const QString& name);
};

class FactoryElement : public ElementBase
{
public:
    static const unsigned Type = Bench::ElementType::Factory;
    unsigned getType() const;
    PluginElement* getPlugin() const;
    const QSet<Bench::PinManagerElement*>& getInstances() const;
    bool isRequired() const;
};
%extend FactoryElement
{
    PluginElement* getParent() const { return $self->getPlugin(); }
}

class PanelFactoryElement : public FactoryElement
{
public:
    static const unsigned Type = Bench::ElementType::PanelFactory;
    unsigned getType() const;
    QString getElementName() const;
    PanelPluginElement* getPlugin() const;
};
%extend PanelFactoryElement
{
    PanelPluginElement* getParent() const { return $self->getPlugin(); }
}

class FilterFactoryElement : public FactoryElement
{
public:
    static const unsigned Type = Bench::ElementType::FilterFactory;
    unsigned getType() const;
    QString getElementName() const;
    Bench::RunningMode getRunningMode() const;
    static QString filterRefToName(const QString& ref);
    const QString& getFullName() const;
    FilterPluginElement* getPlugin() const;
    bool isValid() const;
};
%extend FilterFactoryElement
{
    FilterPluginElement* getParent() const { return $self->getPlugin(); }
}

} // namespace Bench
