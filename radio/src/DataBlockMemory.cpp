#include "Tidelink/DataBlockMemory.h"

#include <Poco/Exception.h>

#include <cstring>

namespace Tidelink
{
namespace
{

template <class T> std::string hostBytes(T value)
{
    std::string bytes(sizeof value, '\0');
    std::memcpy(&bytes[0], &value, sizeof value);
    return bytes;
}

} // namespace

DataBlockMemory::DataBlockMemory(int base) : _base(base) {}

DataBlockMemory::~DataBlockMemory() = default;

void DataBlockMemory::addUInt32(int address, std::uint32_t value)
{
    add(address, hostBytes(value));
}

void DataBlockMemory::addByte(int address, std::uint8_t value)
{
    add(address, hostBytes(value));
}

void DataBlockMemory::addDouble(int address, double value)
{
    add(address, hostBytes(value));
}

void DataBlockMemory::setUInt32(int address, std::uint32_t value)
{
    replace(address, hostBytes(value));
}

void DataBlockMemory::setByte(int address, std::uint8_t value)
{
    replace(address, hostBytes(value));
}

void DataBlockMemory::setDouble(int address, double value)
{
    replace(address, hostBytes(value));
}

void DataBlockMemory::replace(int address, const std::string& bytes)
{
    const auto item = _items.find(address);
    if (item == _items.end())
        throw Poco::NotFoundException("EEPROM item", std::to_string(address));
    item->second = bytes;
}

void DataBlockMemory::add(int address, const std::string& bytes)
{
    _items.emplace(address, bytes);
    _size += static_cast<int>(bytes.size());
}

} // namespace Tidelink
