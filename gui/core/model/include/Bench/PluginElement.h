// A plug-in library the project knows, whether or not its file is present or
// loaded; the kinds of block or panel it offers are its factory elements.
// Blocks and panels are instances of those factories, so a project stays
// usable while a library is missing, unloaded or being replaced. GUI thread
// only.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"
#include "Bench/FactoryElement.h"
#include "Bench/HelpEngine.h"

#include "Weft/Core/ComponentVersion.h"

#include <QList>
#include <QString>

namespace Bench
{

class PluginMetadata;

class BENCH_CORE_API PluginElement : public ElementBase
{
public:
    static const unsigned Type = ElementType::Plugin;
    // The role parseInfoFromPath reports for each kind of library.
    static const unsigned FilterPluginFile = FilterPluginRole;
    static const unsigned PanelPluginFile = PanelPluginRole;

    using Factories = QList<FactoryElement*>;

    // Matches the plug-in of that element name and version (suffix included).
    struct BENCH_CORE_API VersionPredicate
    {
        VersionPredicate(const QString& name, const Weft::Core::ComponentVersion& version);
        bool operator()(const PluginElement* plugin) const;

        QString name;
        Weft::Core::ComponentVersion version;
    };
    struct BENCH_CORE_API VersionLessThan
    {
        bool operator()(const PluginElement* a, const PluginElement* b) const;
    };

    // No parent: the project announces it.
    PluginElement(const QString& name, const Weft::Core::ComponentVersion& version);
    // Deletes factory elements left (no events); destroyChildren() is the announced way.
    ~PluginElement() override;

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }
    QString getDisplayName() const override;
    // From the plug-in's own help document.
    QString getHelpContent(const QString& key) const override;
    QStringList getHelpKeys(const QString& key) const override;
    // The help document read, or empty when the plug-in has none.
    QString getHelpDocumentPath() const { return _help.getDocumentPath(); }

    virtual void load() = 0;
    virtual void unload() = 0;
    virtual bool isLoaded() const = 0;
    // Some factory has an instance.
    virtual bool isRequired() const;
    virtual QString getLibraryName() const = 0;
    virtual PluginElement*
    findCompatiblePlugin(const Weft::Core::ComponentVersion& version) const = 0;
    virtual unsigned getFactoryType() const = 0;
    // Exact element name, first in list order; null when none.
    virtual FactoryElement* findFactory(const QString& name) const;

    // name-version, or the name alone without a version text.
    static QString pluginName(const QString& name, const QString& versionText);
    // Reads WeftPlugin<name>-<version> and BenchPlugin<name>-<version> library
    // file names; role is FilterPluginFile or PanelPluginFile. The outputs are
    // written only when it returns true.
    static bool parseInfoFromPath(const QString& path, QString& name,
                                  Weft::Core::ComponentVersion& version, unsigned& role);
    // Names and version texts go into library file names: only ASCII letters,
    // digits, "_", "." and "-" (a name also without "-"). Raises
    // Poco::InvalidArgumentException for anything else.
    static void checkNameAndVersion(const QString& name, const QString& versionText);

    const Weft::Core::ComponentVersion& getVersion() const { return _version; }
    const QString& getVersionName() const { return _versionName; }
    const QString& getPath() const { return _path; }
    const Factories& getFactories() const { return _factories; }
    PluginMetadata getMetadata() const;

    bool isFound() const;
    // Absolute; a loaded plug-in moved to another file is loaded from there.
    void setPath(const QString& path);
    bool hasFactory(const QString& name) const;
    // Poco::NotFoundException when there is none.
    FactoryElement* getFactory(const QString& name) const;
    // The other versions of this plug-in in the project, in project order.
    QList<PluginElement*> getCompatiblePlugins() const;
    // Poco::NotFoundException when the project has no such version.
    PluginElement* getCompatiblePlugin(const Weft::Core::ComponentVersion& version) const;
    // Every failure collected into one Poco::RuntimeException at the end.
    void enableInstances();
    void disableInstances();

protected:
    // prefix + name + "-" + version text + the library suffix.
    QString libraryName(const QString& prefix) const;
    HelpEngine& help() { return _help; }

    // The typed forms of the subclasses: a factory of another kind is none.
    template <class F> F* findFactoryOf(const QString& name) const
    {
        FactoryElement* factory = PluginElement::findFactory(name);
        return factory && factory->is(F::Type) ? static_cast<F*>(factory) : nullptr;
    }
    template <class F> QList<F*> factoriesOf() const
    {
        QList<F*> factories;
        for (FactoryElement* factory : _factories)
            factories.append(static_cast<F*>(factory));
        return factories;
    }

    // The refusals of a new factory: loaded plug-in, name taken.
    void checkNewFactory(const QString& name) const;
    // Appends and announces.
    void appendFactory(FactoryElement* factory);
    // Announces, takes out of the list and deletes.
    void destroyFactory(FactoryElement* factory);
    // Nothing for a factory that is not this plug-in's.
    virtual void removeFactory(FactoryElement* factory) = 0;
    void destroyChildren() override;

private:
    QString _name;
    Weft::Core::ComponentVersion _version;
    QString _versionName;
    QString _path;        // absolute; empty when unknown
    Factories _factories; // owned children, creation order
    HelpEngine _help;
};

} // namespace Bench
