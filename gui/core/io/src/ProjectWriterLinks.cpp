// Links, scoped and across containers, and shared output pins.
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

// The flow that holds an element, through its groups; null outside a flow.
const ElementBase* flowOf(const ElementBase* element)
{
    // The walk starts at the parent, so an element that is itself a flow does not count as its
    // own. A block two groups deep passes both groups before the flow answers.
    for (const ElementBase* up = element->tryGetParent(); up; up = up->tryGetParent())
    {
        if (up->is(FilterManagerRole))
            return up;
    }
    return nullptr;
}

// The owner attributes of one end of a scoped link ("out" or "in").
void setScopedEnd(Element& node, const std::string& side, const PinElement& pin)
{
    setText(node, side + "Pin", pin.getElementName());
    const ElementBase* owner = pin.tryGetParent();
    // ownerKind() answers Other for a null owner, so the three cases that dereference owner can
    // rely on it. A pin with any other owner gets just its "Pin" attribute.
    switch (ownerKind(owner))
    {
    case Owner::Block:
        setText(node, side + "Filter", owner->getElementName());
        break;
    case Owner::Panel:
        setText(node, side + "Panel", owner->getElementName());
        break;
    case Owner::Group:
        setText(node, side + "Group", owner->getElementName());
        break;
    case Owner::Other:
        break;
    }
}

// The same for a link across containers, which also names the flow or slide.
void setCrossEnd(Element& node, const std::string& side, const PinElement& pin)
{
    setText(node, side + "Pin", pin.getElementName());
    const ElementBase* owner = pin.tryGetParent();
    const Owner kind = ownerKind(owner);
    // This return also covers a pin without a parent, since ownerKind() maps null to Other.
    // Everything below dereferences owner without a further test.
    if (kind == Owner::Other)
        return;
    // Other has already returned, so the last branch can only mean Group. For side "in" and a pin
    // on a panel the attribute is "inPanel".
    setText(node,
            side + (kind == Owner::Block   ? "Filter"
                    : kind == Owner::Panel ? "Panel"
                                           : "Group"),
            owner->getElementName());
    // A panel is placed by its direct parent, and only when that is a slide. Blocks and groups may
    // be nested, so for them the search climbs to the flow.
    if (kind == Owner::Panel)
    {
        const ElementBase* container = owner->tryGetParent();
        if (container && container->is(SlideRole))
            setText(node, side + "Slide", container->getElementName());
    }
    else if (const ElementBase* flow = flowOf(owner))
    {
        setText(node, side + "Manager", flow->getElementName());
    }
}

} // namespace

// Writes the shared pin's own name and then the pin it stands for. That source must exist, as it
// is dereferenced unchecked, whereas a source without an owner simply ends the element early.
void ProjectWriter::serializeSharedPin(const SharedOutputPinElement& pin, Element& parent)
{
    Element& node = appendChild(parent, "SharedPin");
    setText(node, "name", pin.getElementName());
    const OutputPinElement* source = pin.getSharedPin();
    setText(node, "pin", source->getElementName());
    const ElementBase* owner = source->tryGetParent();
    if (!owner)
        return;
    setPinOwner(node, owner);
    if (const ElementBase* container = owner->tryGetParent())
        setText(node, "filterManager", container->getElementName());
}

void ProjectWriter::serializeLinks(Element& root)
{
    // The "Links" element is made even when the project has no links.
    Element& links = appendChild(root, "Links");
    for (const LinkElement* link : _project.getLinks())
    {
        serializeLink(*link, links);
        const ElementBase* scope = link->getScope();
        // A link can be written twice: once as a flat "Link" between real pins, and again as a
        // "CrossLink" when its scope is the project or a slide. Links with another scope are left
        // to serializeScopedLinks(), and a link with no scope gets the flat form at most.
        if (scope && (scope->is(ProjectRole) || scope->is(SlideRole)))
            serializeCrossLink(*link, links);
    }
}

void ProjectWriter::serializeLink(const LinkElement& link, Element& parent)
{
    // Only this flat form leaves inactive links out. The scoped and cross forms do not look at
    // isActive(), so an inactive link still reaches the file through them.
    if (!link.isActive())
        return;
    // The flat form follows each end to its real pin. All tests come before the node is made, so a
    // link that cannot be resolved leaves no half-filled "Link" behind.
    const RealOutputPinElement* out = link.getOutputPin()->getRealPin();
    const RealInputPinElement* in = link.getInputPin()->getRealPin();
    if (!out || !in)
        return;
    // dynamic_cast passes null through, so a pin without a parent fails the same test as a pin on
    // a panel. What remains are links from block to block.
    const auto* outBlock = dynamic_cast<const FilterElement*>(out->tryGetParent());
    const auto* inBlock = dynamic_cast<const FilterElement*>(in->tryGetParent());
    if (!outBlock || !inBlock)
        return;
    Element& node = appendChild(parent, "Link");
    setBool(node, "synchronous", link.isSynchronous());
    setText(node, "outPin", out->getElementName());
    // Blocks are named through encodedNameOf() here, while the scoped and cross forms write
    // getElementName(). The two kinds of name should not be swapped between the forms.
    setText(node, "outFilter", FilterElement::encodedNameOf(outBlock));
    if (const ElementBase* flow = flowOf(outBlock))
        setText(node, "outManager", flow->getElementName());
    setText(node, "inPin", in->getElementName());
    setText(node, "inFilter", FilterElement::encodedNameOf(inBlock));
    if (const ElementBase* flow = flowOf(inBlock))
        setText(node, "inManager", flow->getElementName());
}

void ProjectWriter::serializeScopedLinks(const ElementBase& scope, Element& node)
{
    // One pass over the project's links serves every flow and group.
    if (!_pending->scopesKnown)
    {
        // The first call sorts every link into a list per scope, and later calls just look theirs
        // up. The index lives in the pending state until the outermost Batch ends and clears it,
        // so links must not be added or removed while a batch is open.
        for (const LinkElement* link : _project.getLinks())
            _pending->linksByScope[link->getScope()].append(link);
        _pending->scopesKnown = true;
    }
    // value() returns a list of its own, so the loop would survive serializeScopedLink() ending an
    // outermost Batch, which clears the index. A scope without links gives an empty list and adds
    // no entry.
    for (const LinkElement* link : _pending->linksByScope.value(&scope))
        serializeScopedLink(*link, node);
}

void ProjectWriter::serializeScopedLink(const LinkElement& link, Element& parent)
{
    const Batch batch(*this);
    Element& node = appendChild(parent, "ScopedLink");
    // The ends are written as the link holds them, not resolved to real pins as in
    // serializeLink(). A link that ends on a group's pin therefore keeps the group as its owner.
    setScopedEnd(node, "out", *link.getOutputPin());
    setScopedEnd(node, "in", *link.getInputPin());
    setBool(node, "synchronous", link.isSynchronous());
}

void ProjectWriter::serializeCrossLink(const LinkElement& link, Element& parent)
{
    const Batch batch(*this);
    Element& node = appendChild(parent, "CrossLink");
    setCrossEnd(node, "out", *link.getOutputPin());
    setCrossEnd(node, "in", *link.getInputPin());
    setBool(node, "synchronous", link.isSynchronous());
}

} // namespace Bench
