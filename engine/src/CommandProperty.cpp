#include "Weft/Core/CommandProperty.h"

#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Core
{

CommandProperty::CommandProperty(const std::string& name, PropertyBag* bag)
    : AbstractProperty(name, bag)
{
}

CommandProperty::~CommandProperty() = default;

void CommandProperty::accept(Util::System::AbstractVisitor& visitor) const
{
    if (!visitIfHandled(*this, visitor))
        AbstractProperty::accept(visitor);
}

void CommandProperty::serialize(std::string&) const
{
    throw Poco::DataFormatException();
}

void CommandProperty::deSerialize(const std::string&) const
{
    throw Poco::DataFormatException();
}

void CommandProperty::execute() const
{
    Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    if (!_writable)
        throw Poco::NoPermissionException("Property '" + getName() + "' is not executable");
    notifyValueChanged(false);
}

void CommandProperty::setIsWritable(bool writable) const
{
    _writable = writable;
    notifyAttributeChanged();
}

void CommandProperty::setAny(const Poco::Any&) const
{
    execute();
}

} // namespace Core
} // namespace Weft
