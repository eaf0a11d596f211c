#include "Tidelink/Memory.h"

#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>

namespace Tidelink
{

Memory::Memory() = default;

Memory::~Memory() = default;

Register& Memory::addRegister(int address, int size)
{
    return _registers.emplace(address, Register(address, size)).first->second;
}

Register& Memory::getRegister(int address)
{
    const auto found = _registers.find(address);
    if (found == _registers.end())
        throw Poco::NotFoundException("no register " + Poco::NumberFormatter::formatHex(address));
    return found->second;
}

} // namespace Tidelink
