// One EEPROM sector of a pod's image: its address range, the bytes not yet
// handed out, and its data blocks by base address.
#pragma once

#include "Tidelink/DataBlockMemory.h"

#include <map>
#include <vector>

namespace Tidelink
{

class SectorMemoryEEPROM
{
public:
    SectorMemoryEEPROM(int number, unsigned base, unsigned size);
    virtual ~SectorMemoryEEPROM();

    int number() const { return _number; }
    unsigned firstAddress() const { return _base; }
    unsigned lastAddress() const { return _base + _size - 1; }
    unsigned size() const { return _size; }
    // Not checked against 0.
    int freeBytes() const { return _freeBytes; }
    // In creation order.
    const std::vector<int>& blockBases() const { return _blockBases; }
    const std::map<int, DataBlockMemory>& blocks() const { return _blocks; }

    // Room for one item in the block at blockBase, made when missing; the
    // bytes count as handed out also for an existing block.
    DataBlockMemory& allocate(int blockBase, int bytes);
    // Poco::NotFoundException for a base never allocated.
    DataBlockMemory& getDataBlock(int blockBase);

private:
    int _number;
    unsigned _base;
    unsigned _size;
    int _freeBytes;
    std::vector<int> _blockBases;
    std::map<int, DataBlockMemory> _blocks;
};

} // namespace Tidelink
