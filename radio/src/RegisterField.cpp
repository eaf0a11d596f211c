#include "Tidelink/RegisterField.h"

namespace Tidelink
{

RegisterField::RegisterField(int index, int firstBit, int lastBit, bool mirror)
    : _index(index), _firstBit(firstBit), _lastBit(lastBit), _mirror(mirror)
{
}

RegisterField::~RegisterField() = default;

std::uint32_t RegisterField::setValue(std::uint32_t value, bool alsoReadBack)
{
    _value = value;
    if (_mirror || alsoReadBack)
        _readBack = value;
    return value;
}

void RegisterField::setFromRaw(std::uint32_t raw, bool alsoReadBack)
{
    setValue(raw >> _firstBit, alsoReadBack);
}

std::uint32_t RegisterField::rawBits(bool readBack) const
{
    return (getValue(readBack) & widthMask()) << _firstBit;
}

std::uint32_t RegisterField::mask() const
{
    return widthMask() << _firstBit;
}

std::uint32_t RegisterField::widthMask() const
{
    const int width = _lastBit - _firstBit + 1;
    return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
}

} // namespace Tidelink
