// One bit field of a 16-bit device register: the value the program wants to
// write and the value the device last reported, both right-aligned.
#pragma once

#include <cstdint>

namespace Tidelink
{

class RegisterField
{
public:
    // A mirror field counts every value given to it as read back (for images
    // that are never read from a device).
    RegisterField(int index, int firstBit, int lastBit, bool mirror);
    virtual ~RegisterField();

    // Not masked: a value wider than the field is cut only by rawBits().
    std::uint32_t setValue(std::uint32_t value, bool alsoReadBack);
    std::uint32_t getValue(bool readBack) const { return readBack ? _readBack : _value; }
    // raw is already masked with mask().
    void setFromRaw(std::uint32_t raw, bool alsoReadBack);
    // The selected value cut to the field's width, in its place in the register.
    std::uint32_t rawBits(bool readBack) const;
    std::uint32_t mask() const;
    bool isInSync() const { return _value == _readBack; }
    void markInSync() { _readBack = _value; }

    int index() const { return _index; }
    int firstBit() const { return _firstBit; }
    int lastBit() const { return _lastBit; }

private:
    std::uint32_t widthMask() const;

    int _index;
    int _firstBit;
    int _lastBit;
    bool _mirror;
    std::uint32_t _value = 0;
    std::uint32_t _readBack = 0;
};

} // namespace Tidelink
