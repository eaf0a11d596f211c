// One recorded sensor of a record file: its id, its name and the data format
// of its event payload, with the conversions between payload bytes and the
// value texts of a data line.
#pragma once

#include "Util/DataFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Hub
{
namespace SensorFile
{

using DataValue = Util::DataFormat::DataValue;

class SensorDescriptor
{
public:
    // An invalid format text leaves the format without items.
    SensorDescriptor(std::uint32_t id, std::string name, std::string format);
    SensorDescriptor(const SensorDescriptor& other);
    SensorDescriptor& operator=(const SensorDescriptor& other);

    std::uint32_t getId() const { return _id; }
    const std::string& getName() const { return _name; }
    const std::string& getFormatText() const { return _formatText; }
    const Util::DataFormat& getFormat() const { return _format; }

    bool isValid() const { return !_format.items.empty(); }
    std::size_t byteSize(bool includeSkipped) const;

    // Integers without fraction bits stay integers; true when the bytes are
    // exactly one record of the format.
    bool decode(const std::uint8_t* bytes, std::size_t size, std::vector<DataValue>& values) const;
    // The payload of the value texts of one data line; false when they do not fit.
    bool encode(const std::vector<std::string>& texts, std::vector<std::uint8_t>& bytes) const;
    bool parseValues(const std::vector<std::string>& texts, std::vector<DataValue>& values) const;

private:
    std::uint32_t _id;
    std::string _name;
    std::string _formatText;
    Util::DataFormat _format;
};

} // namespace SensorFile
} // namespace Hub
