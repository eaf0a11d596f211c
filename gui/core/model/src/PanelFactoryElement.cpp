/*
 * Creates and destroys panel widgets through an implementation that can be exchanged while the
 * element stays. Both calls require an implementation to be set.
 */
#include "Bench/PanelFactoryElement.h"

#include "Bench/AbstractPanelFactory.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinManagerElement.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>

namespace Bench
{

PanelFactoryElement::PanelFactoryElement(const QString& name, PanelPluginElement* plugin)
    : FactoryElement(plugin), _name(name)
{
}

PanelPluginElement* PanelFactoryElement::getPlugin() const
{
    return static_cast<PanelPluginElement*>(FactoryElement::getPlugin());
}

PanelBase* PanelFactoryElement::create(const std::string& name)
{
    poco_check_ptr(_impl);
    return _impl->createInstance(name);
}

void PanelFactoryElement::destroy(PanelBase* panel)
{
    poco_check_ptr(_impl);
    _impl->destroyInstance(panel);
}

// Refused while an enabled panel remains, since its widget must go back to the implementation that
// made it. Null is accepted.
void PanelFactoryElement::updateImpl(AbstractPanelFactory* impl)
{
    if (PinManagerElement* instance = findEnabledInstance())
        throw Poco::IllegalStateException(std::string("Cannot change implementation of ") + this +
                                          " because it is still used by " + instance);
    _impl = impl;
}

// For a factory "Gauge", "title" becomes "panel[@name=GaugePanel].title", selecting the panel's
// entry by attribute.
QString PanelFactoryElement::translateHelpPath(const QString& path) const
{
    return "panel[@name=" + _name + "Panel]." + path;
}

} // namespace Bench
