// The register image of one device: its registers by address, in ascending order.
#pragma once

#include "Tidelink/Register.h"

#include <map>

namespace Tidelink
{

class Memory
{
public:
    using Registers = std::map<int, Register>;

    Memory();
    virtual ~Memory();

    // A new register without fields, or the one already at that address.
    Register& addRegister(int address, int size);
    // Raises Poco::NotFoundException for an address never added.
    Register& getRegister(int address);

    Registers::iterator begin() { return _registers.begin(); }
    Registers::iterator end() { return _registers.end(); }
    Registers::const_iterator begin() const { return _registers.begin(); }
    Registers::const_iterator end() const { return _registers.end(); }

private:
    Registers _registers;
};

} // namespace Tidelink
