// A block plug-in library: loaded through the engine's plug-in manager, which
// registers its block factories; its factory elements follow the list of
// block types the library offers. GUI thread only.
#pragma once

#include "Bench/FilterFactoryElement.h"
#include "Bench/HelpEngine.h"
#include "Bench/PluginElement.h"

namespace Weft
{
namespace Core
{
class PluginMetaData;
}
} // namespace Weft

namespace Bench
{

class BENCH_CORE_API FilterPluginElement : public PluginElement
{
public:
    static const unsigned Type = ElementType::FilterPlugin;

    FilterPluginElement(const QString& name, const Weft::Core::ComponentVersion& version);
    // Unloads; never throws.
    ~FilterPluginElement() override;

    unsigned getType() const override { return Type; }
    QString getHelpContent(const QString& key) const override;
    QStringList getHelpKeys(const QString& key) const override;

    // Loads the library; on failure it is unloaded again. The instances are
    // enabled afterwards, their failures raised together.
    void load() override;
    void unload() override;
    bool isLoaded() const override { return _loaded; }
    QString getLibraryName() const override;
    PluginElement* findCompatiblePlugin(const Weft::Core::ComponentVersion& version) const override;
    unsigned getFactoryType() const override { return FilterFactoryElement::Type; }
    FilterFactoryElement* findFactory(const QString& name) const override;

    FilterFactoryElement* getFactory(const QString& name) const;
    QList<FilterFactoryElement*> getFactories() const;
    // The engine's description; Poco::NotFoundException when not installed.
    const Weft::Core::PluginMetaData& getInternalMetaData() const;
    // Only while not loaded.
    FilterFactoryElement* createFactory(const QString& name);

protected:
    // Refused while one of its instances is enabled.
    void removeFactory(FactoryElement* factory) override;

private:
    // Loads the library and brings the factory elements in line with its types.
    void loadLibrary();

    bool _loaded = false;
    HelpEngine _help;
};

} // namespace Bench
