// A pod's EEPROM calibration area in memory: numbered sectors holding data
// blocks of addressed items. Built once in the pod's layout; afterwards only
// item bytes change.
#pragma once

#include "Tidelink/SectorMemoryEEPROM.h"

#include <cstdint>
#include <map>

namespace Tidelink
{

class MemoryEEPROM
{
public:
    explicit MemoryEEPROM(int sectorSize);
    virtual ~MemoryEEPROM();

    // An existing number keeps its sector, which is returned.
    SectorMemoryEEPROM& addSector(int number, unsigned base, unsigned size);
    // The lowest-numbered sector holding the address; 0 when none does.
    int findBlock(unsigned address) const;
    // Poco::NotFoundException for a number never added.
    SectorMemoryEEPROM& getBlock(int number);

    // Replace the bytes of the item at address in the block at blockBase;
    // Poco::NotFoundException when the sector, block or item does not exist.
    void setUInt32(int blockBase, int address, std::uint32_t value);
    void setDouble(int blockBase, int address, double value);
    void setByte(int blockBase, int address, std::uint8_t value);

    int sectorSize() const { return _sectorSize; }
    const std::map<int, SectorMemoryEEPROM>& sectors() const { return _sectors; }

private:
    DataBlockMemory& blockAt(int blockBase);

    int _sectorSize;
    std::map<int, SectorMemoryEEPROM> _sectors;
};

} // namespace Tidelink
