// Panels and slides, and the properties and pins of blocks and panels.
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

// Identity comes first, then serializePinManager() adds position, properties and pins to the same
// node. The panel must have a factory and the factory a plug-in, since both are dereferenced
// unchecked.
void ProjectWriter::serialize(const PanelElement& panel, Element& parent)
{
    const Batch batch(*this);
    Element& node = appendChild(parent, "Panel");
    setText(node, "name", panel.getElementName());
    const PanelFactoryElement* factory = panel.getPanelFactory();
    setText(node, "type", factory->getElementName());
    setPlugin(node, *factory->getPlugin());
    serializePinManager(panel, node);
}

void ProjectWriter::serialize(const SlideElement& slide, Element& parent)
{
    // Each panel below opens a Batch of its own, but those only raise and lower the depth. The
    // nodes of the slide and its panels are joined to the document together, when the outermost
    // Batch ends.
    const Batch batch(*this);
    Element& node = appendChild(parent, "Slide");
    setText(node, "name", slide.getElementName());
    serializeProperties(slide, node);
    for (const PanelElement* panel : slide.getPanels())
        serialize(*panel, node);
}

void ProjectWriter::serializeProperties(const ElementBase& element, Element& node)
{
    // Batches nest, so this method works alone or under serialize(). If a property read throws,
    // the destructor still links the nodes made so far and lets that exception go on.
    const Batch batch(*this);
    auto append = [this, &node](const QString& name, const std::string& value)
    {
        Element& property = appendChild(node, "Property");
        setText(property, "name", name);
        setText(property, "value", value);
    };
    // Without its engine object (its plug-in may be missing here) a block or
    // panel holds the values it was given: they go back into the file.
    const auto* instance = dynamic_cast<const PinManagerElement*>(&element);
    // The cast gives null for an element that is not a PinManagerElement, which then takes the
    // loop below. A disabled block or panel must return here, or its properties could be written a
    // second time.
    if (instance && !instance->isEnabled())
    {
        // The held values are written without the isSerializable() test that the live properties
        // go through.
        for (const auto& value : instance->getPropertyValues())
            append(value.first, value.second);
        return;
    }
    for (const PropertyElement* property : element.getProperties())
    {
        // A property that is not serializable leaves no trace in the file, not even its name.
        if (property->isSerializable())
            append(property->getElementName(), property->get());
    }
}

void ProjectWriter::serializePinManager(const PinManagerElement& element, Element& node)
{
    const Batch batch(*this);
    setPosition(node, element.getPosition());
    serializeProperties(element, node);
    for (RealInputPinElement* pin : element.getInputPins())
    {
        // Comes before the reads below, so that buffer type and size are taken after the update.
        // This call is why the loop uses non-const pins.
        pin->updateProperties();
        Element& input = appendChild(node, "Input");
        setText(input, "name", pin->getElementName());
        setBool(input, "blocking", pin->isBlocking());
        // The template argument has to match the property's stored type exactly, because
        // readValue() casts to ValueProperty of that type. Reading "BufferType" as int instead of
        // unsigned would throw a BadCastException rather than convert.
        setText(input, "bufferType",
                bufferTypes().toString(static_cast<int>(readValue<unsigned>(*pin, "BufferType"))));
        setNumber(input, "bufferSize", readValue<int>(*pin, "BufferSize"));
    }
    // Output pins carry a name and nothing else, unlike the inputs with their buffer settings.
    for (const RealOutputPinElement* pin : element.getOutputPins())
        setText(appendChild(node, "Output"), "name", pin->getElementName());
}

} // namespace Bench
