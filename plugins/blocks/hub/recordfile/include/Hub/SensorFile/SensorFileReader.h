// Readers of record files: the header into a configuration, then one data
// line per call. A bad line is a Poco::DataException "Error line <n>: ...";
// the next read goes on with the following line.
#pragma once

#include "Hub/SensorFile/RecordFileConfig.h"

#include <Poco/FileStream.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Hub
{
namespace SensorFile
{

class SensorFileReader
{
public:
    SensorFileReader() = default;
    virtual ~SensorFileReader() = default;
    SensorFileReader(const SensorFileReader&) = delete;
    SensorFileReader& operator=(const SensorFileReader&) = delete;

    virtual void rewind() = 0;
    virtual void open(const std::string& path) = 0;
    // False at the end of the data (or an empty line), outputs unchanged.
    virtual bool readEntry(std::uint64_t& worldTime, std::uint64_t& entryTime, int& entryType,
                           std::uint32_t& id, std::vector<std::uint8_t>& bytes) = 0;
    virtual bool readEntry(std::uint64_t& worldTime, std::uint64_t& entryTime, int& entryType,
                           std::uint32_t& id, std::vector<DataValue>& values) = 0;
    virtual void readHeader() = 0;
    virtual void closeFile() = 0;

    const RecordFileConfig& getConfig() const { return _config; }
    bool isOpen() const { return _open; }
    void close();

protected:
    bool _open = false;
    RecordFileConfig _config;
};

class SensorFileReaderCSV : public SensorFileReader
{
public:
    // Opens the file and reads its header; their exceptions pass on.
    explicit SensorFileReaderCSV(const std::string& path);
    ~SensorFileReaderCSV() override;

    void rewind() override;
    void open(const std::string& path) override;
    bool readEntry(std::uint64_t& worldTime, std::uint64_t& entryTime, int& entryType,
                   std::uint32_t& id, std::vector<std::uint8_t>& bytes) override;
    bool readEntry(std::uint64_t& worldTime, std::uint64_t& entryTime, int& entryType,
                   std::uint32_t& id, std::vector<DataValue>& values) override;
    void readHeader() override;
    void closeFile() override;

private:
    struct DataLine
    {
        std::uint64_t worldTime = 0;
        std::uint64_t entryTime = 0;
        const SensorDescriptor* descriptor = nullptr;
        std::vector<std::string> values;
    };

    // False at the end of the file; the line without a final carriage return.
    bool readLine(std::string& line);
    [[noreturn]] void fail(const std::string& text) const;
    // False for an empty line.
    bool parseDataLine(DataLine& line);
    template <class Values>
    using Convert = bool (SensorDescriptor::*)(const std::vector<std::string>&, Values&) const;
    // The next data line, its values converted by convert.
    template <class Values>
    bool readAs(std::uint64_t& worldTime, std::uint64_t& entryTime, int& entryType,
                std::uint32_t& id, Values& values, Convert<Values> convert);

    std::unique_ptr<Poco::FileInputStream> _in;
    std::size_t _lineNumber = 0;
    std::streampos _dataStart;
    std::size_t _dataStartLine = 0;
    std::map<std::string, std::uint32_t> _byName;
};

} // namespace SensorFile
} // namespace Hub
