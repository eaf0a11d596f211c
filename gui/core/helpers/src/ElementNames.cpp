/*
 * Supplies the words, icon paths and names by which elements are shown to the user. One constant
 * table ties a type value to its word and icon; itypeToString and typeToIcon search it and give an
 * empty result for an unlisted value. fullNameOf joins the names along the parent chain, and
 * whatIsIt puts the type word in front of that, as in block 'Main/Blur' with '/' as separator.
 * typeToString and whatIsIt dereference the element unchecked, so it must not be null.
 */
#include "Bench/ElementNames.h"

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"

namespace Bench
{
namespace ElementHelpers
{

namespace
{

struct TypeText
{
    unsigned type;
    const char* word;
    const char* icon;
};

// Keyed by whole type values, not by bits.
const TypeText TypeTexts[] = {
    {ElementType::Factory, "factory", ":/Bench/Factory"},
    {ElementType::FilterFactory, "block factory", ":/Bench/Filter"},
    {ElementType::PanelFactory, "panel factory", ":/Bench/Panel"},
    {ElementType::Plugin, "plugin", ":/Bench/Plugin"},
    {ElementType::FilterPlugin, "block plugin", ":/Bench/PluginFilter"},
    {ElementType::PanelPlugin, "panel plugin", ":/Bench/PluginPanel"},
    {ElementType::Pin, "pin", ":/Bench/Pin"},
    {ElementType::InputPin, "input pin", ":/Bench/InputPin"},
    {ElementType::RealInputPin, "input pin", ":/Bench/InputPin"},
    {ElementType::ExportInputPin, "input pin", ":/Bench/InputPin"},
    {ElementType::OutputPin, "output pin", ":/Bench/OutputPin"},
    {ElementType::RealOutputPin, "output pin", ":/Bench/OutputPin"},
    {ElementType::SharedOutputPin, "output pin", ":/Bench/OutputPin"},
    {ElementType::ExportOutputPin, "output pin", ":/Bench/OutputPin"},
    {ElementType::Link, "link", ":/Bench/Link"},
    {ElementType::ExportLink, "export link", ":/Bench/Link"},
    {ExportPinRole, "export pin", ":/Bench/Pin"},
    {ElementType::Property, "property", ":/Bench/Property"},
    {ElementType::FilterGroupBase, "group", ":/Bench/FilterGroup"},
    {ElementType::FilterGroup, "group", ":/Bench/FilterGroup"},
    {ElementType::FilterManager, "flow", ":/Bench/FilterManager"},
    {ElementType::PanelManagerMixin, "item", ":/Bench/MainIcon"},
    {ElementType::PinManagerMixin, "item", ":/Bench/MainIcon"},
    {ElementType::MoveableMixin, "item", ":/Bench/MainIcon"},
    {ElementType::PinManager, "item", ":/Bench/MainIcon"},
    {ElementType::Slide, "slide", ":/Bench/Slide"},
    {ElementType::Project, "project", ":/Bench/Project"},
    {ElementType::Filter, "block", ":/Bench/Filter"},
    {ElementType::Panel, "panel", ":/Bench/Panel"},
    {ElementType::EmbeddableGroup, "custom sensor flow", ":/Bench/EmbeddableGroup"},
};

// Compares whole values, so a type that merely shares bits with a listed one is not found. The
// result points into the static table and needs no release.
const TypeText* findTypeText(unsigned type)
{
    for (const TypeText& entry : TypeTexts)
    {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

} // namespace

const char* itypeToString(unsigned type)
{
    const TypeText* entry = findTypeText(type);
    // An empty string, not null, so that callers can build a QString from the result without a
    // test.
    return entry ? entry->word : "";
}

const char* typeToString(const ElementBase* element)
{
    return itypeToString(element->getType());
}

QString typeToIcon(unsigned type)
{
    const TypeText* entry = findTypeText(type);
    return entry ? QString(entry->icon) : QString();
}

const char* runningModeToString(RunningMode mode)
{
    switch (mode)
    {
    case HostOnlyRunningMode:
        return "host only";
    case EmbeddedOnlyRunningMode:
        return "embedded only";
    case HostAndEmbeddedRunningMode:
        return "host & embedded";
    case MixedRunningMode:
        return "mixed";
    default:
        return "unknown";
    }
}

// Depth 0 gives the bare name, a negative depth adds up to that many ancestors, and a positive
// depth drops that many levels from the root end. For block B in flow F of project P and separator
// '/', 0 gives B, -1 gives F/B, -2 gives P/F/B, 1 gives F/B and 3 gives an empty string.
QString fullNameOf(const ElementBase* element, int depth, const QString& separator)
{
    if (depth == 0)
        return element->getElementName();
    if (depth < 0)
    {
        const ElementBase* parent = element->tryGetParent();
        // The chain ended before the depth was used up, so the name simply starts at the root.
        if (!parent)
            return element->getElementName();
        return fullNameOf(parent, depth + 1, separator) + separator + element->getElementName();
    }
    QStringList path;
    // The walk runs from the element up to the root; prepending puts the root first, which mid()
    // relies on.
    for (const ElementBase* level = element; level; level = level->tryGetParent())
        path.prepend(level->getElementName());
    return path.mid(depth).join(separator);
}

QString whatIsIt(const ElementBase* element, int depth, const QString& separator)
{
    return QString::fromUtf8(typeToString(element)) + " '" + fullNameOf(element, depth, separator) +
           "'";
}

} // namespace ElementHelpers
} // namespace Bench
