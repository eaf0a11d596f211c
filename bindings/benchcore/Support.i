// The hand-written members' native side: creation that enables or rolls
// back, plug-ins looked up by name alone, linking pins either way round, the flow element's run switches, and
// reaching an element's engine property bag.
%{
#include "Bench/ElementExceptionTexts.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Bindings
{

// Derived only to reach the element's protected property bag; never made.
class ElementAccess : public Bench::ElementBase
{
public:
    ElementAccess() = delete;

    static const Weft::Core::PropertyBag* bagOf(const Bench::ElementBase& element)
    {
        return (element.*(&ElementAccess::getPropertyBag))();
    }

    // Through the property's own locked setter, which the flow element observes.
    static void setStarted(const Bench::FilterManagerElement& flow, bool started)
    {
        Bench::typedProperty<bool>(bagOf(flow)->get("Started")).set(started);
    }

    static void processOne(const Bench::FilterManagerElement& flow)
    {
        const auto& command = dynamic_cast<const Weft::Core::CommandProperty&>(bagOf(flow)->get("StepByStep"));
        command.execute();
    }
};

// A plug-in named without a version: the newest loaded version of that name,
// or none when no version of it is loaded.
template <class P> P* findLoadedPlugin(const QList<P*>& plugins, const QString& name)
{
    P* found = nullptr;
    for (P* plugin : plugins)
    {
        if (plugin->getElementName() == name && plugin->isLoaded() &&
            (!found || found->getVersion().isLower(plugin->getVersion(), true)))
            found = plugin;
    }
    return found;
}

// The same, or the project's "not found" error for the name alone.
template <class P> P* getLoadedPlugin(const QList<P*>& plugins, const QString& name)
{
    P* plugin = findLoadedPlugin(plugins, name);
    if (!plugin)
        throw Poco::NotFoundException(Bench::ElementHelpers::notFoundExceptionText(
            P::Type, Bench::PluginElement::pluginName(name, QString()), nullptr));
    return plugin;
}

// A script-made block is enabled or absent.
inline Bench::FilterElement* createEnabledFilter(Bench::FilterGroupElementBase& group, const QString& name,
                                                 Bench::FilterFactoryElement* factory)
{
    Bench::FilterElement* block = group.createFilter(name, factory);
    try
    {
        block->enable();
    }
    catch (...)
    {
        group.removeFilter(block);
        throw;
    }
    return block;
}

inline Bench::PanelElement* createEnabledPanel(Bench::PanelManager& container, const QString& name,
                                               Bench::PanelFactoryElement* factory)
{
    Bench::PanelElement* panel = container.createPanel(name, factory);
    try
    {
        panel->enable();
    }
    catch (...)
    {
        container.removePanel(panel);
        throw;
    }
    return panel;
}

inline bool hasAllBits(const Bench::PinElement& pin, unsigned bits)
{
    return (pin.getType() & bits) == bits;
}

// An output and an input, in either order, get a link that is not
// synchronous; any other pair is left alone.
inline void attachPins(Bench::PinElement& pin, Bench::PinElement& other)
{
    if (hasAllBits(pin, Bench::OutputPinElement::Type) && hasAllBits(other, Bench::InputPinElement::Type))
        static_cast<Bench::OutputPinElement&>(pin).attachTo(static_cast<Bench::InputPinElement*>(&other), true);
    else if (hasAllBits(pin, Bench::InputPinElement::Type) && hasAllBits(other, Bench::OutputPinElement::Type))
        static_cast<Bench::OutputPinElement&>(other).attachTo(static_cast<Bench::InputPinElement*>(&pin), true);
}

} // namespace Bindings
%}
