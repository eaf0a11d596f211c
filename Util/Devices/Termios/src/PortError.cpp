#include "Util/Devices/PortError.h"

#include <cstring>
#include <typeinfo>

namespace Util
{
namespace Devices
{

PortError::PortError(Step step, int errorNumber)
    : Poco::IOException(std::strerror(errorNumber), errorNumber), _step(step)
{
}

const char* PortError::name() const noexcept
{
    return "Serial port error";
}

const char* PortError::className() const noexcept
{
    return typeid(*this).name();
}

Poco::Exception* PortError::clone() const
{
    return new PortError(*this);
}

void PortError::rethrow() const
{
    throw *this;
}

} // namespace Devices
} // namespace Util
