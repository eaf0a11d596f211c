// What the plug-in element tests share: where the plug-in libraries they
// build live, and an instance element with a real engine object while it is
// enabled: an engine block made through its block factory, or, for a panel
// factory, a stand-in that can only be made while the factory's
// implementation in the loaded library answers.
#pragma once

#include "Bench/AbstractPanelFactory.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinManagerElement.h"

#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PinManager.h"

#include <Poco/Exception.h>
#include <QString>

#include <memory>
#include <string>

namespace Bench
{
namespace Testing
{

// A library built by the tests: <fixtures>/<variant>/<file>.
inline QString fixturePath(const char* variant, const QString& file)
{
    return QString(BENCH_PLUGIN_FIXTURES) + "/" + variant + "/" + file;
}

class PanelStandIn : public Weft::Core::PinManager
{
public:
    explicit PanelStandIn(const std::string& type) : PinManager("panel", false), type(type) {}
    void processData() override {}
    const std::string type;
};

class TestInstance : public PinManagerElement
{
public:
    explicit TestInstance(FactoryElement* factory) : PinManagerElement(factory) { attachFactory(); }
    ~TestInstance() override
    {
        disable();
        detachFactory();
    }

    QString getElementName() const override { return "instance"; }
    Weft::Core::PinManager* getInternal() const override
    {
        return _block ? static_cast<Weft::Core::PinManager*>(_block) : _panel.get();
    }

    void enable() override
    {
        if (getInternal())
            return;
        if (!failEnable.empty())
            throw Poco::IOException(failEnable);
        if (getFactory()->is(PanelFactoryElement::Type))
        {
            AbstractPanelFactory* impl = static_cast<PanelFactoryElement*>(getFactory())->getImpl();
            if (!impl)
                throw Poco::IllegalStateException("no implementation");
            _panel = std::make_unique<PanelStandIn>(impl->getType());
            return;
        }
        auto* factory = static_cast<FilterFactoryElement*>(getFactory());
        const FilterPluginElement* plugin = factory->getPlugin();
        _block = &Weft::Core::FlowManager::instance().getFilterFactory().createInstance(
            "block", factory->getFullName().toStdString(), plugin->getElementName().toStdString(),
            plugin->getVersionName().toStdString(), Weft::Core::FactoryResolver::Exact);
    }

    void disable() override
    {
        _panel.reset();
        if (_block)
            Weft::Core::FlowManager::instance().getFilterFactory().destroyInstance(_block);
        _block = nullptr;
    }

    // Makes enable() fail with this text when not empty.
    std::string failEnable;

    // The panel type the library answered when this was last enabled.
    std::string panelType() const { return _panel ? _panel->type : std::string(); }

private:
    Weft::Core::Filter* _block = nullptr;
    std::unique_ptr<PanelStandIn> _panel;
};

} // namespace Testing
} // namespace Bench
