/*
 * Joins one input pin with the name and type properties that describe it, all made on the owner
 * filter. takeOut() and putBack() lift the two properties out of a bag and register them again
 * without destroying them, so their values survive.
 */
#include "Weft/Blocks/SensorFile/InputBundle.h"

#include "Weft/Core/PropertyBag.h"

namespace Weft
{
namespace Blocks
{

InputBundle::InputBundle(Core::Filter& owner, const Names& names,
                         const std::vector<std::string>& labels)
    : _pin(std::make_unique<Core::InputPin<CvxMatrixXd>>(names.pin, &owner)),
      _nameProperty(std::make_unique<Core::ValueProperty<std::string>>(names.nameProperty,
                                                                       &owner.properties())),
      _typeProperty(std::make_unique<Core::EnumProperty<std::string>>(names.typeProperty,
                                                                      &owner.properties()))
{
    // A recording row waits for no input.
    _pin->setIsBlocking(false);
    _nameProperty->setIsWritable(true);
    _nameProperty->set(std::string());
    _nameProperty->setIsSerializable(true);
    for (const std::string& label : labels)
        _typeProperty->addChoice(label);
    _typeProperty->setIsWritable(true);
    // Index 0 selects the first label, so the choices must be added before this.
    _typeProperty->set(0);
    _typeProperty->setIsSerializable(true);
}

InputBundle::~InputBundle()
{
    // Fixes the order of destruction, whatever order the members are declared in.
    _pin.reset();
    _nameProperty.reset();
    _typeProperty.reset();
}

void InputBundle::takeOut(Core::PropertyBag& bag) const
{
    bag.unregisterProperty(*_typeProperty);
    bag.unregisterProperty(*_nameProperty);
}

void InputBundle::putBack(Core::PropertyBag& bag) const
{
    // Name before type, which is the order in which a listing shows them.
    bag.registerProperty(*_nameProperty);
    bag.registerProperty(*_typeProperty);
}

void InputBundle::setWritable(bool writable) const
{
    _nameProperty->setIsWritable(writable);
    _typeProperty->setIsWritable(writable);
}

} // namespace Blocks
} // namespace Weft
