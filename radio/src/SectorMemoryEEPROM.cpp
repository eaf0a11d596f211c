#include "Tidelink/SectorMemoryEEPROM.h"

#include <Poco/Exception.h>

#include <string>

namespace Tidelink
{

SectorMemoryEEPROM::SectorMemoryEEPROM(int number, unsigned base, unsigned size)
    : _number(number), _base(base), _size(size), _freeBytes(static_cast<int>(size))
{
}

SectorMemoryEEPROM::~SectorMemoryEEPROM() = default;

DataBlockMemory& SectorMemoryEEPROM::allocate(int blockBase, int bytes)
{
    auto block = _blocks.find(blockBase);
    if (block == _blocks.end())
    {
        block = _blocks.emplace(blockBase, DataBlockMemory(blockBase)).first;
        _blockBases.push_back(blockBase);
    }
    _freeBytes -= bytes;
    return block->second;
}

DataBlockMemory& SectorMemoryEEPROM::getDataBlock(int blockBase)
{
    const auto block = _blocks.find(blockBase);
    if (block == _blocks.end())
        throw Poco::NotFoundException("EEPROM data block", std::to_string(blockBase));
    return block->second;
}

} // namespace Tidelink
