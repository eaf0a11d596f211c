// A device that owns a register image and knows its initial state.
#pragma once

#include "Tidelink/Memory.h"

namespace Tidelink
{

class MemoryOwner
{
public:
    MemoryOwner();
    virtual ~MemoryOwner();
    MemoryOwner(const MemoryOwner&) = delete;
    MemoryOwner& operator=(const MemoryOwner&) = delete;

    // Puts the image into the device's power-on state.
    virtual void initRegisters() = 0;

    Memory& getMemory() { return _memory; }
    const Memory& getMemory() const { return _memory; }
    Register& getRegister(int address) { return _memory.getRegister(address); }
    Register& addRegister(int address, int size) { return _memory.addRegister(address, size); }

private:
    Memory _memory;
};

} // namespace Tidelink
