// A GUI plug-in library: panel types, docks, tool bars or a script engine.
// Loading checks the manifest's "bench.version" against the GUI core's own
// version and runs the library's installPlugin, which binds the panel factory
// elements through the panel installer. GUI thread only.
#pragma once

#include "Bench/HelpEngine.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PluginElement.h"

#include <memory>
#include <string>

namespace Bench
{

class PluginLibrary;

class BENCH_CORE_API PanelPluginElement : public PluginElement
{
public:
    static const unsigned Type = ElementType::PanelPlugin;

    enum PluginType
    {
        PanelPlugin = 1,
        ToolPlugin = 2,
        ScriptEnginePlugin = 4
    };

    PanelPluginElement(const QString& name, const Weft::Core::ComponentVersion& version);
    // Unloads; never throws.
    ~PanelPluginElement() override;

    unsigned getType() const override { return Type; }
    QString getHelpContent(const QString& key) const override;
    QStringList getHelpKeys(const QString& key) const override;

    // On failure the library is unloaded again. The instances are enabled
    // afterwards, their failures raised together.
    void load() override;
    void unload() override;
    bool isLoaded() const override { return _library != nullptr; }
    QString getLibraryName() const override;
    PluginElement* findCompatiblePlugin(const Weft::Core::ComponentVersion& version) const override;
    unsigned getFactoryType() const override { return PanelFactoryElement::Type; }
    PanelFactoryElement* findFactory(const QString& name) const override;

    PanelFactoryElement* getFactory(const QString& name) const;
    QList<PanelFactoryElement*> getFactories() const;
    // Only while not loaded (the installer runs during the load).
    PanelFactoryElement* createFactory(const QString& name);

    // "Lua" is the script engine; a name with "panel" in any case a panel
    // plug-in; anything else a tool.
    PluginType getPluginType() const;
    bool isCompatibleWith(unsigned mask) const { return (mask & getPluginType()) != 0; }

    const std::string& getDefaultStylesheet() const { return _defaultStylesheet; }
    void setDefaultStylesheet(const std::string& css) { _defaultStylesheet = css; }

protected:
    // Refused while the factory has an implementation.
    void removeFactory(FactoryElement* factory) override;

private:
    // Runs the library's installPlugin and checks what it bound.
    void install(PluginLibrary& library);
    // What the library's uninstallPlugin should have done: nothing may point
    // into a library about to go.
    void clearImpls();

    std::unique_ptr<PluginLibrary> _library; // set exactly while loaded
    std::string _defaultStylesheet;
    HelpEngine _help;
};

} // namespace Bench
