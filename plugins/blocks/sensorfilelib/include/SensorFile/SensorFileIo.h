// What the sensor file reader and writer share: the file's configuration and
// the count of values read or written since the file was opened.
#pragma once

#include "SensorFile/SensorFileConfig.h"

#include <cstdint>
#include <string>

namespace SensorFile
{

class SensorFileIo
{
public:
    virtual ~SensorFileIo() = default;

    // A file is open and its sections were read or written.
    bool isOpen() const { return _open; }
    bool isBinary() const { return _binary; }
    SensorFileConfig getConfig() const { return _config; }
    // The counter modulo the column count is the column of the next value.
    std::uint32_t getValueCounter() const { return _valueCounter; }

protected:
    enum Mode
    {
        ReadMode = 0,
        WriteMode = 1
    };

    explicit SensorFileIo(Mode mode) : _mode(mode) {}

    SensorFileConfig _config;
    Mode _mode;
    std::uint32_t _valueCounter = 0;
    bool _open = false;
    bool _binary = false;
    std::string _path;
};

} // namespace SensorFile
