// Writers of record files: the header from a configuration, then one data
// line per event.
#pragma once

#include "Hub/SensorFile/RecordFileConfig.h"

#include <Poco/FileStream.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Hub
{
namespace SensorFile
{

class SensorFileWriter
{
public:
    SensorFileWriter() = default;
    virtual ~SensorFileWriter() = default;
    SensorFileWriter(const SensorFileWriter&) = delete;
    SensorFileWriter& operator=(const SensorFileWriter&) = delete;

    virtual void open(const std::string& path) = 0;
    virtual void writeEntry(std::uint64_t worldTime, std::uint64_t entryTime, std::uint32_t id,
                            const std::uint8_t* bytes, std::size_t size) = 0;
    virtual void writeRaw() = 0;
    virtual void writeHeader() = 0;
    virtual void closeFile() = 0;

    // Poco::RuntimeException while the file is open.
    void setConfig(const RecordFileConfig& config);
    const RecordFileConfig& getConfig() const { return _config; }
    bool isOpen() const { return _open; }
    void close();

protected:
    bool _open = false;
    RecordFileConfig _config;
};

class SensorFileWriterCSV : public SensorFileWriter
{
public:
    SensorFileWriterCSV() = default;
    ~SensorFileWriterCSV() override;

    // Creates or empties the file and writes the header.
    void open(const std::string& path) override;
    // Poco::NotFoundException for an id without descriptor,
    // Poco::DataFormatException for bytes the format does not fit; nothing
    // is written then.
    void writeEntry(std::uint64_t worldTime, std::uint64_t entryTime, std::uint32_t id,
                    const std::uint8_t* bytes, std::size_t size) override;
    void writeRaw() override;
    void writeHeader() override;
    void closeFile() override;

private:
    std::unique_ptr<Poco::FileOutputStream> _out;
};

// A name as a field of the file: ";" and line breaks would split it.
std::string fieldText(std::string name);

} // namespace SensorFile
} // namespace Hub
