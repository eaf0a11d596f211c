#include "Bench/ElementDescriptor.h"

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"

namespace Bench
{

ElementDescriptor::ElementDescriptor(const ElementBase* element) : _type(0)
{
    setElement(element);
}

ElementDescriptor::ElementDescriptor() : _type(ElementType::Project) {}

ElementDescriptor::~ElementDescriptor() = default;

void ElementDescriptor::setElement(const ElementBase* element)
{
    _parent.reset();
    _version = Weft::Core::ComponentVersion();
    _name = element->getElementName();
    _type = element->getType();
    // The project is a singleton: the chain stops below it.
    const ElementBase* parent = element->tryGetParent();
    if (parent && parent->getType() != ElementType::Project)
        _parent = std::make_unique<ElementDescriptor>(parent);
}

const ElementDescriptor& ElementDescriptor::getParent() const
{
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
    if (!_parent || !other._parent)
        return !_parent && !other._parent;
    return *_parent == *other._parent;
}

} // namespace Bench
