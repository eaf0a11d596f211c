#include "Tidelink/MemoryEEPROM.h"

#include <Poco/Exception.h>

#include <string>

namespace Tidelink
{
MemoryEEPROM::MemoryEEPROM(int sectorSize) : _sectorSize(sectorSize) {}

MemoryEEPROM::~MemoryEEPROM() = default;

SectorMemoryEEPROM& MemoryEEPROM::addSector(int number, unsigned base, unsigned size)
{
    return _sectors.emplace(number, SectorMemoryEEPROM(number, base, size)).first->second;
}

int MemoryEEPROM::findBlock(unsigned address) const
{
    for (const auto& entry : _sectors)
    {
        const SectorMemoryEEPROM& sector = entry.second;
        if (sector.firstAddress() <= address && address <= sector.lastAddress())
            return entry.first;
    }
    return 0;
}

SectorMemoryEEPROM& MemoryEEPROM::getBlock(int number)
{
    const auto sector = _sectors.find(number);
    if (sector == _sectors.end())
        throw Poco::NotFoundException("EEPROM sector", std::to_string(number));
    return sector->second;
}

void MemoryEEPROM::setUInt32(int blockBase, int address, std::uint32_t value)
{
    blockAt(blockBase).setUInt32(address, value);
}

void MemoryEEPROM::setDouble(int blockBase, int address, double value)
{
    blockAt(blockBase).setDouble(address, value);
}

void MemoryEEPROM::setByte(int blockBase, int address, std::uint8_t value)
{
    blockAt(blockBase).setByte(address, value);
}

DataBlockMemory& MemoryEEPROM::blockAt(int blockBase)
{
    return getBlock(findBlock(static_cast<unsigned>(blockBase))).getDataBlock(blockBase);
}

} // namespace Tidelink
