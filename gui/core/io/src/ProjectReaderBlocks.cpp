// The handlers of blocks, groups and the exported pins of groups.
#include "Bench/Common.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/ElementNames.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Helpers.h"
#include "Bench/Project.h"
#include "Bench/ProjectReader.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/UniqueName.h"

#include "Weft/Core/ComponentVersion.h"

#include <QPoint>

namespace Bench
{
namespace
{

// Names of the blocks or groups directly in a container, through its index.
NameTaken blockNamesOf(const FilterGroupElementBase* container)
{
    // The test holds the bare pointer, so it must not be used after the container is gone.
    return [container](const QString& name) { return container->findFilter(name) != nullptr; };
}

NameTaken groupNamesOf(const FilterGroupElementBase* container)
{
    return [container](const QString& name) { return container->findGroup(name) != nullptr; };
}

FilterGroupElementBase* containerOf(ElementBase* element)
{
    // Null for anything that cannot hold blocks, the null element included; callers turn that into
    // an error that names what was to be created.
    if (!element || !element->is(FilterContainerRole))
        return nullptr;
    return dynamic_cast<FilterGroupElementBase*>(element);
}

// Block plug-ins and types renamed since older files were written.
void translateOldNames(QString& plugin, QString& type, const QString& version)
{
    // Example: plug-in CvxFile with type FilterRecordCvxFile becomes SensorFile with
    // FilterRecordSensorFile. Other types of that plug-in keep their name and only the plug-in
    // changes.
    if (plugin == "CvxFile")
    {
        plugin = "SensorFile";
        if (type == "FilterRecordCvxFile")
            type = "FilterRecordSensorFile";
        else if (type == "FilterReplayCvxFile")
            type = "FilterReplaySensorFile";
    }
    else if (plugin == "KX5130" && Helpers::startsWith(version.toStdString(), "1.0.0"))
    {
        // Here the plug-in keeps its name and only two types change, and just for versions whose
        // text starts with 1.0.0.
        if (type == "BlockGyrometer")
            type = "BlockGyroscope";
        else if (type == "BlockGyrometerUncal")
            type = "BlockGyroscopeUncal";
    }
    else if ((type == "FilterExportPin" || type == "FilterStringExportPin") && plugin == "Flow")
        plugin = "FlowInternal";
}

// The factory name a block of the plug-in's embeddable variant carries.
QString embeddableFactoryName(const QString& plugin, QString name)
{
    if (plugin == "TypeArray")
    {
        if (name == "SelectCol")
            name = "ColSlice";
        else if (name == "SelectRow")
            name = "RowSlice";
    }
    // Removed before the next test, so that a prefixed Atan2 of ArrayMath also ends up as ATan2.
    if (name.startsWith(Common::Deprecated::CWisePrefix))
        name = name.mid(Common::Deprecated::CWisePrefix.size());
    if (plugin == "ArrayMath" && name == "Atan2")
        name = "ATan2";
    return name;
}

} // namespace

// Remembers that the name read from the document was given another one. The innermost open scope
// takes the entry; with no scope open it goes under the container's name.
void ProjectReader::recordRename(QVector<QMap<QString, QString>>& scoped,
                                 QMap<QString, QMap<QString, QString>>& keyed,
                                 const ElementBase* container, const QString& read,
                                 const QString& given)
{
    if (!scoped.isEmpty())
        scoped.back()[read] = given;
    else
        keyed[container->getElementName()][read] = given;
}

QString ProjectReader::renamed(const QVector<QMap<QString, QString>>& scoped,
                               const QMap<QString, QMap<QString, QString>>& keyed,
                               const ElementBase* container, const QString& name)
{
    // Only the innermost scope is searched, not the ones around it. Both branches end in a
    // temporary map, which the reference keeps alive until the return.
    const QMap<QString, QString>& renames =
        !scoped.isEmpty() ? scoped.back() : keyed.value(container->getElementName());
    // A name without an entry was not changed and is returned as it is.
    return renames.value(name, name);
}

// Creates a block in the current container, with its plug-in and factory found or created first.
// Attributes are read before the container is checked, so that the error about a missing parent
// can name the block.
void ProjectReader::startFilter()
{
    FilterGroupElementBase* container = containerOf(currentElement());
    QString type, pluginName, pluginVersion, name;
    fromAttr("type", type, Required);
    fromAttr("pluginName", pluginName, Optional);
    fromAttr("pluginVersion", pluginVersion, Optional);
    // The short name wins when present; name is required only without it.
    if (!fromAttr("shortName", name, Optional))
        fromAttr("name", name, Required);
    // Kept as the document spells it, because startFilterItem files its rename under this name.
    _lastFilterName = name;
    // Must come before the factory name is derived, which uses the translated type.
    translateOldNames(pluginName, type, pluginVersion);
    QString factoryName = FilterFactoryElement::filterRefToName(type);
    if (!container)
    {
        pushError(
            Error,
            QString("cannot create block '%1' (missing parent 'FilterManager' or 'Group' node)")
                .arg(name),
            "");
        throw ParsingErrorException();
    }

    FilterPluginElement* plugin = nullptr;
    FilterFactoryElement* factory = nullptr;
    // A block of a plug-in whose embeddable variant is here becomes a block of the variant.
    if (!pluginName.endsWith(Common::EmbeddablePostfix))
        if (FilterPluginElement* variant = _project->findFilterPlugin(
                pluginName + Common::EmbeddablePostfix, Weft::Core::ComponentVersion()))
        {
            const QString adjusted = embeddableFactoryName(pluginName, factoryName);
            // The variant is used only when it has the factory. Otherwise plugin, factory and
            // factoryName stay untouched and the block goes to the plug-in it names.
            if (FilterFactoryElement* found = variant->findFactory(adjusted))
            {
                plugin = variant;
                factory = found;
                factoryName = adjusted;
            }
        }
    if (!factory)
    {
        const Weft::Core::ComponentVersion version(pluginVersion.toStdString());
        plugin = _project->findFilterPlugin(pluginName, version);
        // A plug-in or factory the project does not know is created, so the block is still made
        // and keeps its place; whether it can be enabled is settled in placeAndEnable.
        if (!plugin)
            plugin = _project->createFilterPlugin(pluginName, version);
        factory = plugin->findFactory(factoryName);
        if (!factory)
            factory = plugin->createFactory(type);
    }

    const QString given = makeUniqueElementName(factoryName, name, blockNamesOf(container));
    // Example: when the container already has a Gain, the new block gets another name, and the
    // entry leads from Gain to that name for references read later.
    if (given != name)
    {
        recordRename(_scopedFilterRenames, _filterRenames, container, name, given);
        pushError(Warning,
                  QString("renaming block '%1' into '%2' from %3 (already used in the project)")
                      .arg(name, given, container->getFullName()),
                  "");
    }
    FilterElement* block = container->createFilter(given, factory);
    placeAndEnable(block, plugin, factory);
}

// Expects an element already created in its container, and makes it the current one.
void ProjectReader::placeAndEnable(PinManagerElement* element, PluginElement* plugin,
                                   FactoryElement* factory)
{
    int x = 0, y = 0;
    // Read on its own, so that y is read whether or not x is there; the position is set only when
    // both are present.
    const bool hasX = fromAttr("x", x, Optional);
    if (fromAttr("y", y, Optional) && hasX)
        element->setPosition(QPoint(x, y));
    // Comes after the coordinates, so a malformed one throws while the stack is still unchanged,
    // and before enable, so that the children attach to the element even when enabling fails.
    pushCurrentElement(element, true);

    if (plugin->isLoaded())
    {
        try
        {
            element->enable();
        }
        catch (const Poco::Exception& e)
        {
            // Recorded without a ParsingErrorException: the element stays in the project and its
            // children are read.
            pushError(Error, QString("Cannot instantiate ") + element, e.message());
        }
    }
    // A plug-in held until the project is trusted enables its blocks then.
    else if (!_ignoreMissingFactories && !_reportedFactories.contains(factory) &&
             !_project->isPluginHeld(plugin->getPath()))
    {
        // One warning per factory: ten blocks of the same missing factory are reported once.
        _reportedFactories.insert(factory);
        pushError(Warning,
                  std::string("Cannot use ") + factory + " from " + plugin + " because not " +
                      (plugin->isFound() ? "loaded" : "found"),
                  "");
    }
}

// Sets the position of the enclosing block and may rename it by a short name. It works on the
// current element, so the Filter must still be open.
void ProjectReader::startFilterItem()
{
    auto* block = dynamic_cast<FilterElement*>(currentElement());
    if (!block || !block->is(ElementType::Filter))
    {
        pushError(Syntax, "Cannot manage 'FilterItem' node outside of 'Filter' node", "");
        throw ParsingErrorException();
    }
    int x = 0, y = 0;
    fromAttr("xPosition", x, Required);
    fromAttr("yPosition", y, Required);
    QString shortName;
    fromAttr("shortName", shortName, Optional);
    // An empty short name, or the one the block already has, changes nothing.
    if (!shortName.isEmpty() && shortName != block->getElementName())
    {
        // The block still has its old name during this search, so the result can be that very
        // name; the next test then leaves it alone.
        const QString given = makeUniqueElementName(block->getFactory()->getElementName(),
                                                    shortName, blockNamesOf(block->getGroup()));
        if (given != block->getElementName())
        {
            // Filed under the name of the Filter tag, since references use that one: a Filter
            // named A with short name B gives an entry from A to B. It replaces an entry
            // startFilter may have made, so A leads to the final name.
            recordRename(_scopedFilterRenames, _filterRenames, block->getGroup(), _lastFilterName,
                         given);
            block->setElementName(given);
        }
        // Getting the requested short name is no surprise; only a different one deserves a
        // warning.
        if (given != shortName)
            pushError(Warning,
                      QString("renaming block '%1' in '%2' (already used in the project)")
                          .arg(shortName, given),
                      "");
    }
    block->setPosition(QPoint(x, y));
}

// Reads what both kinds of group have in common. On return the name is unique in the container,
// and the container is never null, since a wrong parent throws.
FilterGroupElementBase* ProjectReader::prepareGroup(QString& name, int& x, int& y)
{
    FilterGroupElementBase* container = containerOf(currentElement());
    fromAttr("name", name, Required);
    fromAttr("x", x, Required);
    fromAttr("y", y, Required);
    if (!container)
    {
        pushError(
            Syntax,
            QString("Cannot create the group '%1' outside of a block manager or a group").arg(name),
            "");
        throw ParsingErrorException();
    }
    const QString read = name;
    name = makeUniqueName(read, groupNamesOf(container));
    if (name != read)
    {
        // Recorded while the parent is still the innermost scope. Once the new group is pushed,
        // the entry would land in the group's own scope, where references from the parent do not
        // look.
        recordRename(_scopedGroupRenames, _groupRenames, container, read, name);
        pushError(Warning,
                  QString("renaming group '%1' into '%2' from %3 (already used in the project)")
                      .arg(read, name, container->getFullName()),
                  "");
    }
    return container;
}

void ProjectReader::startGroup()
{
    startAnyGroup(false);
}

void ProjectReader::startEmbeddableGroup()
{
    startAnyGroup(true);
}

// Creates the group and makes it current, so that its blocks and pins attach to it until its end
// tag.
void ProjectReader::startAnyGroup(bool embeddable)
{
    QString name;
    int x = 0, y = 0;
    FilterGroupElementBase* container = prepareGroup(name, x, y);
    try
    {
        FilterGroupElement* group =
            embeddable ? container->createEmbeddableGroup(name) : container->createGroup(name);
        group->setPosition(QPoint(x, y));
        // Pushed last, so a failed creation leaves the parent current while the exception has the
        // group's children skipped.
        pushCurrentElement(group, true);
    }
    catch (const Poco::Exception& e)
    {
        const QString text = embeddable ? "cannot create custom sensor flow %1 in %2"
                                        : "cannot create group %1 into %2";
        pushError(Error, text.arg(name, container->getFullName()), e.message());
        throw ParsingErrorException();
    }
}

void ProjectReader::startExportOutput()
{
    startExportPin(true);
}

void ProjectReader::startExportInput()
{
    startExportPin(false);
}

// Creates an exported pin on the current group and, if the document names a target, binds it to a
// pin of a block or group directly inside. The target must have been read before, since it is
// looked up at once.
void ProjectReader::startExportPin(bool output)
{
    const char* const kind = output ? "output" : "input";
    QString name, filter, group, pin;
    int x = 0, y = 0;
    fromAttr("name", name, Required);
    fromAttr("x", x, Required);
    fromAttr("y", y, Required);
    const bool bound = fromExclusiveAttr("filter", filter, "group", group, Optional);
    // fromExclusiveAttr tells that one of the two is there but not which, so filter is asked for
    // again.
    std::string probe;
    const bool byFilter = bound && fromAttr("filter", probe, Optional);
    const bool hasPin = fromAttr("pin", pin, Optional);
    // Valid are no target at all, filter with pin, or group with pin. A pin without its owner, or
    // an owner without a pin, is an error.
    if (bound != hasPin)
    {
        pushError(Syntax, "missing some attributes", "");
        throw ParsingErrorException();
    }
    ElementBase* current = currentElement();
    // Only a group can export pins; directly in a flow the tag is refused.
    auto* owner = current && current->is(ElementType::FilterGroup)
                      ? dynamic_cast<FilterGroupElement*>(current)
                      : nullptr;
    if (!owner)
    {
        pushError(Syntax, QString("cannot export the %1 pin %2 outside of a group").arg(kind, name),
                  "");
        throw ParsingErrorException();
    }
    try
    {
        // The exported pin is created before its target is looked up, so it exists even when the
        // lookup then throws.
        ExportPinElement* exported = nullptr;
        if (output)
        {
            ExportOutputPinElement* created = owner->createOutputPin(name);
            created->setPosition(QPoint(x, y));
            exported = created;
        }
        else
        {
            ExportInputPinElement* created = owner->createInputPin(name);
            created->setPosition(QPoint(x, y));
            exported = created;
        }
        PinElement* inner = nullptr;
        // The block or group may have been renamed when it was read here.
        if (byFilter)
        {
            // The owner is the current element, so its own scope is the innermost one and holds
            // the renames of the blocks inside it.
            const QString block = renamed(_scopedFilterRenames, _filterRenames, owner, filter);
            const auto& pinRenames = output ? _outputPinRenames : _inputPinRenames;
            // Pin renames are filed under the block's present name, hence the lookup after the
            // block is resolved. A missing key gives an empty map, so a pin without an entry keeps
            // its name.
            const QString pinName = pinRenames.value("").value("filter:" + block).value(pin, pin);
            FilterElement* inside = owner->getFilter(block);
            // The casts give both branches the common base type, which the conditional needs.
            inner = output ? static_cast<PinElement*>(inside->getOutputPin(pinName))
                           : static_cast<PinElement*>(inside->getInputPin(pinName));
        }
        else if (bound)
        {
            FilterGroupElement* inside =
                owner->getGroup(renamed(_scopedGroupRenames, _groupRenames, owner, group));
            inner = output ? static_cast<PinElement*>(inside->getOutputPin(pin))
                           : static_cast<PinElement*>(inside->getInputPin(pin));
        }
        // Stays null for a pin without a target, which is then left unbound.
        if (inner)
            exported->setExportedPin(inner);
    }
    catch (const Poco::Exception& e)
    {
        pushError(Error,
                  QString("Cannot create the export %1 pin %2 for the group %3")
                      .arg(kind, name, owner->getFullName()),
                  e.message());
        throw ParsingErrorException();
    }
}

} // namespace Bench
