// One data block of a pod's EEPROM image: items of 1, 4 or 8 bytes by
// address, each holding its value's bytes in host order.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Tidelink
{

class DataBlockMemory
{
public:
    using Items = std::map<int, std::string>;

    explicit DataBlockMemory(int base);
    virtual ~DataBlockMemory();

    // An address that holds an item keeps it; size grows all the same.
    void addUInt32(int address, std::uint32_t value);
    void addByte(int address, std::uint8_t value);
    void addDouble(int address, double value);

    // Replace the bytes of an existing item; Poco::NotFoundException otherwise.
    void setUInt32(int address, std::uint32_t value);
    void setByte(int address, std::uint8_t value);
    void setDouble(int address, double value);

    int base() const { return _base; }
    // Bytes of the items added so far.
    int size() const { return _size; }
    std::size_t itemCount() const { return _items.size(); }
    const Items& items() const { return _items; }

private:
    void add(int address, const std::string& bytes);
    void replace(int address, const std::string& bytes);

    int _base;
    int _size = 0;
    Items _items;
};

} // namespace Tidelink
