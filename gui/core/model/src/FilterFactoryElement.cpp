/*
 * Describes a filter factory of a plugin by its full reference, used towards the engine and the
 * help, and by a name without prefix.
 */
#include "Bench/FilterFactoryElement.h"

#include "Bench/Common.h"
#include "Bench/FilterPluginElement.h"

#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/FlowManager.h"

namespace Bench
{

FilterFactoryElement::FilterFactoryElement(const QString& fullName, FilterPluginElement* plugin)
    : FactoryElement(plugin), _name(filterRefToName(fullName)), _fullName(fullName)
{
}

// Removes at most one prefix and tries the deprecated one first; a reference with neither comes
// back unchanged.
QString FilterFactoryElement::filterRefToName(const QString& ref)
{
    if (ref.startsWith(Common::Deprecated::FilterPrefix))
        return ref.mid(Common::Deprecated::FilterPrefix.size());
    if (ref.startsWith(Common::BlockPrefix))
        return ref.mid(Common::BlockPrefix.size());
    return ref;
}

FilterPluginElement* FilterFactoryElement::getPlugin() const
{
    return static_cast<FilterPluginElement*>(FactoryElement::getPlugin());
}

bool FilterFactoryElement::isValid() const
{
    const FilterPluginElement* plugin = getPlugin();
    return Weft::Core::FlowManager::instance().getFilterFactory().hasFactory(
        _fullName.toStdString(), plugin->getElementName().toStdString(),
        plugin->getVersionName().toStdString(), Weft::Core::FactoryResolver::Exact);
}

// An embeddable block counts for both modes here, wherever it may be placed.
// FilterElement::getRunningMode() is stricter and also asks for an embeddable container.
RunningMode FilterFactoryElement::getRunningMode() const
{
    if (!getPlugin()->isLoaded())
        return UnknownRunningMode;
    const FilterMetadata metadata = getMetadata();
    if (metadata.isEmbeddable())
        return HostAndEmbeddedRunningMode;
    return metadata.getRunningMode();
}

QString FilterFactoryElement::translateHelpPath(const QString& path) const
{
    return "filter[@name=" + _fullName + "]." + path;
}

} // namespace Bench
