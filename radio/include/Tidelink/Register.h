// One device register: its number, its size and its bit fields by index.
// Reads and writes move the whole register; callers work on the fields.
#pragma once

#include "Tidelink/RegisterField.h"

#include <cstdint>
#include <map>

namespace Tidelink
{

class Register
{
public:
    Register(int address, int size);
    virtual ~Register();

    // Chains; an index that exists already keeps its first definition.
    Register& addField(int index, int firstBit, int lastBit, bool mirror = false);
    // Raises Poco::NotFoundException for an index never added.
    RegisterField& getField(int index);
    const RegisterField& getField(int index) const;

    // The OR of the fields' bits; bits no field covers are 0.
    std::uint32_t getRaw(bool readBack) const;
    Register& setRaw(std::uint32_t raw, bool alsoReadBack);
    bool isInSync() const;
    void setInSync();

    int address() const { return _address; }
    int size() const { return _size; }

private:
    int _address;
    int _size;
    std::map<int, RegisterField> _fields;
};

} // namespace Tidelink
