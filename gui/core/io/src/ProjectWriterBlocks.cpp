// Flows, groups with their exported pins, and blocks.
#include "Bench/ProjectWriter.h"
#include "Bench/XmlAttributes.h"

#include "Weft/Core/ValueProperty.h"

#include "Bench/Common.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"


#include <Poco/AutoPtr.h>
#include <Poco/DOM/Element.h>
#include <Poco/Exception.h>

#include <QColor>
#include <QHash>

#include <vector>

#include "ProjectWriterParts.h"

namespace Bench
{

using namespace ProjectWriterParts;

namespace
{

// An exported pin, with the inner pin it stands for when bound is given.
void setExport(Element& node, const PinElement& pin, const QPoint& position,
               const PinElement* bound)
{
    setText(node, "name", pin.getElementName());
    setPosition(node, position);
    // Without an inner pin, the element ends after name and position, with no owner or pin text.
    if (!bound)
        return;
    setPinOwner(node, bound->tryGetParent());
    setText(node, "pin", bound->getElementName());
}

} // namespace

// Writes a flow with its blocks and groups first and the links between them afterwards, so that a
// link follows the elements it refers to.
void ProjectWriter::serialize(const FilterManagerElement& flow, Element& parent)
{
    const Batch batch(*this);
    Element& node = appendChild(parent, "FilterManager");
    setText(node, "name", flow.getElementName());
    // QColor::name() gives the form "#rrggbb", which startFilterManager() reads back through
    // setNamedColor(): red 255, green 128, blue 0 becomes "#ff8000". An alpha value is not part of
    // it.
    setText(node, "color", readValue<QColor>(flow, "Color").name());
    // Written as "minPeriod", the spelling the reader tries first.
    setText(node, "minPeriod", QString::number(readValue<int>(flow, "MinPeriod")));
    for (const FilterElement* block : flow.getFilters())
        serialize(*block, node);
    for (const FilterGroupElement* group : flow.getGroups())
        serialize(*group, node);
    serializeScopedLinks(flow, node);
}

// Calls itself for inner groups, so nesting of any depth ends up as nested elements. The group's
// role decides only the tag; the content is written the same way for both.
void ProjectWriter::serialize(const FilterGroupElement& group, Element& parent)
{
    const Batch batch(*this);
    Element& node =
        appendChild(parent, group.is(EmbeddableGroupRole) ? "EmbeddableGroup" : "Group");
    setText(node, "name", group.getElementName());
    setPosition(node, group.getPosition());
    serializeProperties(group, node);
    for (const FilterElement* block : group.getFilters())
        serialize(*block, node);
    for (const FilterGroupElement* inner : group.getGroups())
        serialize(*inner, node);
    for (const PanelElement* panel : group.getPanels())
        serialize(*panel, node);
    serializeScopedLinks(group, node);
    // The exported pins follow the blocks and groups whose pins they stand for. Their binding is
    // requested without a test such as the one for snippets, because here the whole content of the
    // group is written along.
    for (const ExportOutputPinElement* pin : group.getOutputPins())
        serialize(pin, node, true);
    for (const ExportInputPinElement* pin : group.getInputPins())
        serialize(pin, node, true);
}

// Even with withBinding set, tryGetExportedPin() may give null for a pin not bound to anything;
// setExport() then writes it like an unbound one.
void ProjectWriter::serialize(const ExportOutputPinElement* pin, Element& parent, bool withBinding)
{
    const Batch batch(*this);
    setExport(appendChild(parent, "ExportOutput"), *pin, pin->getPosition(),
              withBinding ? pin->tryGetExportedPin() : nullptr);
}

void ProjectWriter::serialize(const ExportInputPinElement* pin, Element& parent, bool withBinding)
{
    const Batch batch(*this);
    setExport(appendChild(parent, "ExportInput"), *pin, pin->getPosition(),
              withBinding ? pin->tryGetExportedPin() : nullptr);
}

// The block must have a factory and the factory a plugin, as both are dereferenced here to write
// the type and the plugin.
void ProjectWriter::serialize(const FilterElement& block, Element& parent)
{
    const Batch batch(*this);
    Element& node = appendChild(parent, "Filter");
    // Two names are written: "name" holds the encoded one and "shortName" the plain element name,
    // so the two texts can differ for one block.
    setText(node, "name", FilterElement::encodedNameOf(&block));
    const FilterFactoryElement* factory = block.getFactory();
    setText(node, "type", factory->getFullName());
    setPlugin(node, *factory->getPlugin());
    setText(node, "shortName", block.getElementName());
    serializePinManager(block, node);
}

} // namespace Bench
