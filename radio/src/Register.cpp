#include "Tidelink/Register.h"

#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>

namespace Tidelink
{

Register::Register(int address, int size) : _address(address), _size(size) {}

Register::~Register() = default;

Register& Register::addField(int index, int firstBit, int lastBit, bool mirror)
{
    _fields.emplace(index, RegisterField(index, firstBit, lastBit, mirror));
    return *this;
}

RegisterField& Register::getField(int index)
{
    return const_cast<RegisterField&>(static_cast<const Register&>(*this).getField(index));
}

const RegisterField& Register::getField(int index) const
{
    const auto found = _fields.find(index);
    if (found == _fields.end())
        throw Poco::NotFoundException("register " + Poco::NumberFormatter::formatHex(_address) +
                                      " has no field " + std::to_string(index));
    return found->second;
}

std::uint32_t Register::getRaw(bool readBack) const
{
    std::uint32_t raw = 0;
    for (const auto& entry : _fields)
        raw |= entry.second.rawBits(readBack);
    return raw;
}

Register& Register::setRaw(std::uint32_t raw, bool alsoReadBack)
{
    for (auto& entry : _fields)
        entry.second.setFromRaw(raw & entry.second.mask(), alsoReadBack);
    return *this;
}

bool Register::isInSync() const
{
    for (const auto& entry : _fields)
        if (!entry.second.isInSync())
            return false;
    return true;
}

void Register::setInSync()
{
    for (auto& entry : _fields)
        entry.second.markInSync();
}

} // namespace Tidelink
