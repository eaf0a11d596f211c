/*
 * Records an element as its name, its type, a plugin version and a chain of parent descriptors,
 * and finds the element again from that record on demand. setElement() fills the chain from the
 * element upwards; toElement() resolves the parent first, then asks it, or the project, for the
 * child by name. No pointer to the element is stored, so each lookup searches the project as it is
 * now and may fail.
 */
#include "Bench/ElementDescriptor.h"

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelManager.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinElement.h"
#include "Bench/PinManager.h"
#include "Bench/PluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"

#include <Poco/Exception.h>

namespace Bench
{

namespace
{

// The parent element as the mix-in or class T, or the error naming what was expected.
template <class T> T& parentAs(const ElementDescriptor& descriptor, const char* what)
{
    // A dynamic_cast of null gives null, so a parent that resolves to nothing ends in the same
    // exception as one of the wrong type.
    ElementBase* parent = descriptor.getParent().toElement();
    T* typed = dynamic_cast<T*>(parent);
    if (!typed)
        throw Poco::InvalidArgumentException(
            "The parent of '" + descriptor.getName().toStdString() + "' is not " + what);
    return *typed;
}

} // namespace

ElementDescriptor::ElementDescriptor(const ElementBase* element) : _type(0)
{
    setElement(element);
}

ElementDescriptor::ElementDescriptor() : _type(ElementType::Project) {}

ElementDescriptor::~ElementDescriptor() = default;

// The element is dereferenced at once and must not be null.
void ElementDescriptor::setElement(const ElementBase* element)
{
    // Parent and version are set only under conditions below, so a reused descriptor would
    // otherwise keep the old ones.
    _parent.reset();
    _version = Weft::Core::ComponentVersion();
    _name = element->getElementName();
    _type = element->getType();
    if (element->is(PluginRole))
        if (auto* plugin = dynamic_cast<const PluginElement*>(element))
            _version = plugin->getVersion();
    // The project is a singleton: the chain stops below it.
    const ElementBase* parent = element->tryGetParent();
    // Each parent's constructor calls setElement() again. A pin in a filter in a group below the
    // project gives three descriptors, and the group's has a null _parent.
    if (parent && parent->getType() != ElementType::Project)
        _parent = std::make_unique<ElementDescriptor>(parent);
}

ElementBase* ElementDescriptor::toElement() const
{
    switch (_type)
    {
    case ElementType::FilterFactory:
    case ElementType::PanelFactory:
        return parentAs<PluginElement>(*this, "a plugin").getFactory(_name);
    case ElementType::FilterPlugin:
        return Project::instance().getFilterPlugin(_name, _version);
    case ElementType::PanelPlugin:
        return Project::instance().getPanelPlugin(_name, _version);
    case ElementType::RealInputPin:
    case ElementType::ExportInputPin:
        return parentAs<PinManager>(*this, "a pin container").getInputPin(_name);
    case ElementType::RealOutputPin:
    case ElementType::ExportOutputPin:
        return parentAs<PinManager>(*this, "a pin container").getOutputPin(_name);
    case ElementType::SharedOutputPin:
        return Project::instance().getSharedPin(_name);
    case ElementType::Property:
        // For a property of the project itself, getParent() yields the project descriptor, so the
        // search starts at Project::instance().
        return &getParent().toElement()->getProperty(_name);
    case ElementType::FilterManager:
        return Project::instance().getFilterManager(_name);
    case ElementType::Slide:
        return Project::instance().getSlide(_name);
    case ElementType::Project:
        return &Project::instance();
    case ElementType::FilterGroup:
    case ElementType::EmbeddableGroup:
        return parentAs<FilterGroupElementBase>(*this, "a container").getGroup(_name);
    case ElementType::Filter:
        return parentAs<FilterGroupElementBase>(*this, "a container").getFilter(_name);
    case ElementType::Panel:
        return parentAs<PanelManager>(*this, "a panel container").getPanel(_name);
    default:
        return nullptr;
    }
}

bool ElementDescriptor::exists() const
{
    // A failed lookup shows either as an exception, as from getProperty(), or as null; both count
    // as absent.
    try
    {
        return toElement() != nullptr;
    }
    catch (...)
    {
        return false;
    }
}

const ElementDescriptor& ElementDescriptor::getParent() const
{
    // Stands in for every null _parent. Its own getParent() returns itself, so a loop going
    // upwards must stop on the type.
    static const ElementDescriptor project;
    return _parent ? *_parent : project;
}

void ElementDescriptor::swap(ElementDescriptor& other)
{
    _name.swap(other._name);
    std::swap(_type, other._type);
    _parent.swap(other._parent);
}

bool ElementDescriptor::operator==(const ElementDescriptor& other) const
{
    if (_name != other._name || _type != other._type)
        return false;
    // Chains of different length differ: filter "A" in a group is not filter "A" directly below
    // the project.
    if (!_parent || !other._parent)
        return !_parent && !other._parent;
    return *_parent == *other._parent;
}

} // namespace Bench
