// One kind of block or panel that a plug-in offers; its parent is the plug-in
// element and its instances are the blocks or panels made from it. GUI
// thread only.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"

#include <QSet>

namespace Bench
{

class PinManagerElement;
class PluginElement;

class BENCH_CORE_API FactoryElement : public ElementBase
{
public:
    static const unsigned Type = ElementType::Factory;
    using Instances = QSet<PinManagerElement*>;

    explicit FactoryElement(PluginElement* plugin);
    ~FactoryElement() override;

    unsigned getType() const override { return Type; }

    PluginElement* getPlugin() const;
    const Instances& getInstances() const { return _instances; }
    bool isRequired() const { return !_instances.isEmpty(); }
    // The factory and its plug-in are told when the first instance comes and
    // when the last one goes.
    void addInstance(PinManagerElement* instance);
    void removeInstance(PinManagerElement* instance);
    // The first instance with an engine object, or null.
    PinManagerElement* findEnabledInstance() const;

private:
    Instances _instances; // not owned
};

} // namespace Bench
