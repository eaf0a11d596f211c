// A block of a flow or group: an instance of a block factory whose engine
// block exists in the flow's engine manager only while it is enabled, under
// its encoded name (the names of its groups and its own, joined by "::").
// A flow holds at most one enabled device block. GUI thread only.
#pragma once

#include "Bench/FilterMetadata.h"
#include "Bench/PinManagerElement.h"

namespace Weft
{
namespace Core
{
class Filter;
class FilterManager;
} // namespace Core
} // namespace Weft

namespace Bench
{

class FilterFactoryElement;
class FilterGroupElementBase;
class FilterManagerElement;

// Stops a running flow around the creation or destruction of one of its
// engine blocks and starts it again afterwards, on the one system that needs
// it (Helpers::isWin7x64()); elsewhere it does nothing.
class BENCH_CORE_API ConditionalScopedStopper
{
public:
    explicit ConditionalScopedStopper(Weft::Core::FilterManager* manager);
    ~ConditionalScopedStopper();
    ConditionalScopedStopper(const ConditionalScopedStopper&) = delete;
    ConditionalScopedStopper& operator=(const ConditionalScopedStopper&) = delete;

private:
    Weft::Core::FilterManager* _manager;
    bool _stopped = false;
};

class BENCH_CORE_API FilterElement : public PinManagerElement
{
public:
    static const unsigned Type = ElementType::Filter;

    // Registers with the factory; starts disabled, and its container announces it.
    FilterElement(const QString& name, FilterFactoryElement* factory,
                  Weft::Core::FilterManager* manager);
    // Destroys the engine block without events and leaves the factory.
    ~FilterElement() override;

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }
    // Renames the engine block too. Refuses an empty name, one with "::",
    // the name of another block of the container and a name the engine flow
    // already has.
    void setElementName(const QString& name) override;
    bool isRenamable() const override { return true; }
    // Whether the block's help marks the property asynchronous; false while disabled.
    bool isAsynchronousProperty(const std::string& name) const override;
    RunningMode getRunningMode() const override;

    Weft::Core::PinManager* getInternal() const override;
    Weft::Core::Filter* getInternalFilter() const { return _internal; }
    Weft::Core::FilterManager* getInternalManager() const { return _manager; }

    // Creates the engine block and brings back the values and pins; failures
    // to bring them back come as one Poco::RuntimeException after the Enabled
    // event, with the block enabled.
    void enable() override;
    // Keeps the values and pins and destroys the engine block.
    void disable() override;

    FilterFactoryElement* getFactory() const;
    // Only block factories.
    void setFactory(FactoryElement* factory) override;
    void setFactory(FilterFactoryElement* factory);

    // The container: a flow or a group; null before the block is placed.
    FilterGroupElementBase* getGroup() const;
    // The container's flow; null outside a flow.
    FilterManagerElement* getFilterManager() const;
    // The names below the project, joined by ".".
    virtual QString getFullName() const;
    FilterMetadata getMetadata() const;
    // The block's help says "device" is "true".
    bool isDevice() const;

    // The names below the flow down to the block, joined by "::".
    static QString encodedNameOf(const FilterElement* block);
    static QString encodedNameOf(const QString& prefix, const QString& name);
    // The encoded name a block called name has in container (a flow or group).
    static QString encodedNameOf(const ElementBase* container, const QString& name);

protected:
    const Weft::Core::PropertyBag* getPropertyBag() const override;
    void destroyChildren() override;
    // Destroys the engine block without events; failures are logged.
    void disableImpl();
    // After a container was renamed or moved: the engine block follows.
    void updateInternalPrefix(const QString& oldPrefix);

private:
    QString _name;
    Weft::Core::Filter* _internal = nullptr; // owned by the engine manager
    Weft::Core::FilterManager* _manager;     // not owned
};

} // namespace Bench
