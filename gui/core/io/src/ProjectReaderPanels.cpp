// The handlers of panels and of property values, with the translations that
// keep older files readable.
#include "Bench/ElementExceptionTexts.h"
#include "Bench/ElementNames.h"
#include "Bench/FactoryElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelManager.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PluginElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectReader.h"
#include "Bench/PropertyElement.h"
#include "Bench/ReaderCompatibilityTables.h"
#include "Bench/SetPropertyIfChanged.h"
#include "Bench/SlideElement.h"
#include "Bench/UniqueName.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/String.h>

#include <QPoint>
#include <QSize>

namespace Bench
{
namespace
{

const unsigned FormatWithRealLineFeeds = 0x20401;
const unsigned FormatWithBenchSelectors = 0x30000;

const std::string OldFirmwarePath =
    "${VLTN_CURRENT_SDK_PATH}/bin/linaro-cm4-nucleo/hubline.elf.bin";
const std::string NewFirmwarePath =
    "${VLTN_CURRENT_SDK_PATH}/bin/kx3602-linaro-cm4-fpu-nucleo/hubline.elf.bin";

// The factory's plug-in of a block or a panel; null for other elements.
const PluginElement* panelPluginOf(const ElementBase* element)
{
    const auto* owner = dynamic_cast<const PinManagerElement*>(element);
    if (!owner || !owner->is(ElementType::PinManager))
        return nullptr;
    return dynamic_cast<const PluginElement*>(owner->getFactory()->tryGetParent());
}

QString factoryNameOf(const ElementBase* element)
{
    const auto* owner = dynamic_cast<const PinManagerElement*>(element);
    return owner ? owner->getFactory()->getElementName() : QString();
}

// Properties that sensor-hub plug-ins no longer have.
bool isDroppedSensorHubProperty(const ElementBase* element, const QString& name)
{
    const PluginElement* plugin = panelPluginOf(element);
    if (!plugin || !element->is(ElementType::Filter))
        return false;
    const QString pluginName = plugin->getElementName();
    if (pluginName == "KX5130" &&
        plugin->getVersion().isEqual(Weft::Core::ComponentVersion("1.0.0"), true))
    {
        static const QStringList offsetTypes = {"LinearAcceleration", "Orientation", "Gravity",
                                                "MagnetometerUncal", "GyroscopeUncal"};
        if (name == "DataSize" ||
            (name == "Offset" && offsetTypes.contains(factoryNameOf(element))))
            return true;
    }
    static const QStringList batchProperties = {"WakeUpMode", "BatchTimeout", "Flush",
                                                "KPX3ImagePath", "KPX4ImagePath"};
    return pluginName.startsWith("KX51") && batchProperties.contains(name);
}

// Old scripts and texts stored a line feed as the two characters "\n".
bool storesEscapedLineFeeds(const ElementBase* element, const QString& name)
{
    if (element->is(ElementType::Slide))
        return name == "Starting Script" || name == "Ending Script";
    if (!element->is(ElementType::Panel))
        return false;
    static const QStringList scriptTypes = {"Script",    "ButtonInput", "EnumInput",
                                            "FileInput", "RangeInput",  "TextInput"};
    const QString type = factoryNameOf(element);
    return (type == "Html" && name == "Text") || (name == "Script" && scriptTypes.contains(type));
}

const Weft::Core::AbstractProperty& engineProperty(const ElementBase* element, const char* name)
{
    const PropertyElement& property = element->getProperty(name);
    if (!property.getInternal())
        throw Poco::NullPointerException(std::string("The property '") + name + "' of " + element +
                                         " has no value");
    return *property.getInternal();
}

} // namespace

QString ProjectReader::slideContextOf(const ElementBase* element)
{
    const ElementBase* parent = element ? element->tryGetParent() : nullptr;
    return parent && parent->is(ElementType::Slide) ? parent->getElementName() : QString();
}

void ProjectReader::startPanel()
{
    const ReaderCompatibilityTables& tables = ReaderCompatibilityTables::instance();
    QString name, type, pluginName, pluginVersion;
    fromAttr("name", name, Required);
    fromAttr("type", type, Required);
    fromAttr("pluginName", pluginName, Optional);
    fromAttr("pluginVersion", pluginVersion, Optional);
    type = tables.panelType(type);
    const QString movedTo = tables.movedPanelType(type);
    if (!movedTo.isEmpty() && movedTo != pluginName)
    {
        pushError(Warning, QString("panel type '%1' was moved into plugin '%2'").arg(type, movedTo),
                  "");
        pluginName = movedTo;
        pluginVersion.clear();
    }

    PanelManager* manager = currentPanelManager();
    const ElementBase* current = currentElement();
    const bool onSlide = current && current->is(ElementType::Slide);
    const QString given = makeUniqueElementName(type, name, manager->getPanels());
    if (given != name)
    {
        _panelRenames[onSlide ? current->getElementName() : QString()][name] = given;
        pushError(Warning,
                  QString("renaming panel '%1' into '%2' (already used in %3)")
                      .arg(name, given,
                           onSlide ? "slide '" + current->getElementName() + "'" : "project"),
                  "");
    }

    const Weft::Core::ComponentVersion version(pluginVersion.toStdString());
    PanelPluginElement* plugin = _project->findPanelPlugin(pluginName, version);
    if (!plugin)
        plugin = _project->createPanelPlugin(pluginName, version);
    PanelFactoryElement* factory = plugin->findFactory(type);
    if (!factory)
        factory = plugin->createFactory(type);
    placeAndEnable(manager->createPanel(given, factory), plugin, factory);
}

void ProjectReader::startPanelItem()
{
    auto* panel = dynamic_cast<PanelElement*>(currentElement());
    if (!panel || !panel->is(ElementType::Panel))
    {
        pushError(Syntax, "Cannot manage 'PanelItem' node outside of 'Panel' node", "");
        return;
    }
    int x = 0, y = 0, width = 0, height = 0;
    fromAttr("xPosition", x, Required);
    fromAttr("yPosition", y, Required);
    panel->setPosition(QPoint(x, y));
    if (fromAttr("width", width, Optional) && fromAttr("height", height, Optional))
        panel->setSize(QSize(width, height));
}

void ProjectReader::startProperty()
{
    const ReaderCompatibilityTables& tables = ReaderCompatibilityTables::instance();
    ElementBase* element = currentElement();
    QString name;
    std::string value;
    fromAttr("name", name, Required);
    fromAttr("value", value, Required);
    if (element->is(ElementType::Panel))
        name = tables.panelProperty(factoryNameOf(element), name);
    else if (element->is(ElementType::Filter))
        name = tables.filterProperty(factoryNameOf(element), name);
    if (!name.isEmpty())
        name = tables.elementProperty(element->getType(), name);
    if (name.isEmpty() || isDroppedSensorHubProperty(element, name))
        return;
    try
    {
        if (!applyOldProperty(element, name, value))
            element->setProperty(name, value);
    }
    catch (const Poco::Exception& e)
    {
        propertyFailure(element, name, e.displayText());
    }
    catch (const std::exception& e)
    {
        propertyFailure(element, name, e.what());
    }
}

void ProjectReader::propertyFailure(const ElementBase* element, const QString& name,
                                    const std::string& reason)
{
    pushError(
        Error,
        QString("cannot set '%1' property for '%2' (%3)")
            .arg(name, ElementHelpers::fullNameOf(element, 1, "."), QString::fromStdString(reason)),
        "");
    throw ParsingErrorException();
}

bool ProjectReader::applyOldProperty(ElementBase* element, const QString& name, std::string& value)
{
    const PluginElement* plugin = panelPluginOf(element);
    if (plugin && plugin->getElementName() == "HBX" &&
        plugin->getVersion() < Weft::Core::ComponentVersion("2.0.0") && plugin->isFound() &&
        name == "FirmwareImagePath")
    {
        if (value == OldFirmwarePath)
            value = NewFirmwarePath;
        pushError(Warning,
                  "Please note Quillbench now uses Hubline with KX-3602 (instead of KX-3690)", "");
    }
    if (_formatVersion < FormatWithRealLineFeeds && storesEscapedLineFeeds(element, name))
        Poco::replaceInPlace(value, std::string("\\n"), std::string("\n"));
    if (element->is(ElementType::Slide) && applySlideProperty(element, name, value))
        return true;
    if (name == "StyleSheet")
    {
        if (_formatVersion < FormatWithBenchSelectors)
            Poco::replaceInPlace(value, std::string("Calvexlab--"), std::string("Bench--"));
        if (element->is(ElementType::Slide))
        {
            if (value.empty())
                return true;
            const auto& styleSheet = dynamic_cast<SlideElement&>(*element).getStyleSheetProperty();
            const std::string old = styleSheet.get();
            setPropertyIfChanged<std::string>(styleSheet, old.empty() ? value : old + "\n" + value);
            return true;
        }
    }
    return false;
}

bool ProjectReader::applySlideProperty(ElementBase* element, const QString& name,
                                       const std::string& value)
{
    auto* slide = dynamic_cast<SlideElement*>(element);
    if (!slide)
        return false;
    if (name == "color")
    {
        setPropertyIfChanged<std::string>(slide->getStyleSheetProperty(),
                                          "Bench--SlideView, Bench--SlideViewerDialog\n{\n"
                                          "\tbackground-color:" +
                                              value + ";\n}");
        return true;
    }
    if (name == "nonavbuttons")
    {
        if (_project->getSlides().size() != 1)
            return true;
        if (value != "0" && value != "1")
            throw Poco::DataFormatException("'" + value + "' is not a boolean (0 or 1)");
        setPropertyIfChanged<bool>(engineProperty(_project, "SlideButtons"), value == "0");
        return true;
    }
    return false;
}

} // namespace Bench
