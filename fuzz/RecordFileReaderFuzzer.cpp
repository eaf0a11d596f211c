// The sensor-hub record file reader on any file: the header loads or is
// refused, every data line is an entry of a registered sensor or a line
// error the reader reads past, a rewind reads the same entries again, and
// entries written back with the file's own descriptors read back the same.
#include "FuzzCheck.h"
#include "FuzzFolder.h"

#include "Hub/SensorFile/SensorFileReader.h"
#include "Hub/SensorFile/SensorFileWriter.h"

#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

using namespace Hub::SensorFile;

namespace
{

struct Entry
{
    std::uint64_t worldTime = 0;
    std::uint64_t entryTime = 0;
    std::uint32_t id = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Entry& other) const
    {
        return worldTime == other.worldTime && entryTime == other.entryTime && id == other.id &&
               bytes == other.bytes;
    }
};

// The entries of the data lines that decode, at most one per input byte.
std::vector<Entry> readEntries(SensorFileReader& reader, std::size_t size)
{
    std::vector<Entry> entries;
    for (std::size_t i = 0; i <= size; ++i)
    {
        Entry entry;
        int type = -1;
        try
        {
            if (!reader.readEntry(entry.worldTime, entry.entryTime, type, entry.id, entry.bytes))
                break;
        }
        catch (const Poco::DataException&)
        {
            continue; // the next read goes on with the following line
        }
        FUZZ_CHECK(type == 0);
        FUZZ_CHECK(reader.getConfig().getDescriptors().count(entry.id) == 1);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Names the file form keeps apart: the data lines name their sensor.
bool hasDistinctNames(const RecordFileConfig& config)
{
    std::set<std::string> names;
    for (const auto& [id, descriptor] : config.getDescriptors())
        if (!names.insert(fieldText(descriptor.getName())).second)
            return false;
    return true;
}

void checkWrittenBack(const RecordFileConfig& config, const std::vector<Entry>& entries,
                      const std::string& path)
{
    SensorFileWriterCSV writer;
    writer.setConfig(config);
    writer.open(path);
    for (const Entry& entry : entries)
        writer.writeEntry(entry.worldTime, entry.entryTime, entry.id, entry.bytes.data(),
                          entry.bytes.size());
    writer.close();
    SensorFileReaderCSV again(path);
    FUZZ_CHECK(readEntries(again, entries.size()) == entries);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzFolder folder("qb-record-fuzz");
    const std::string input = folder.write("input.csv", data, size);
    std::unique_ptr<SensorFileReaderCSV> reader;
    try
    {
        reader = std::make_unique<SensorFileReaderCSV>(input);
    }
    catch (const Poco::Exception&)
    {
        return 0;
    }
    FUZZ_CHECK(reader->isOpen());
    const std::vector<Entry> entries = readEntries(*reader, size);
    reader->rewind();
    FUZZ_CHECK(readEntries(*reader, size) == entries);
    if (hasDistinctNames(reader->getConfig()))
        checkWrittenBack(reader->getConfig(), entries, folder.file("written.csv"));
    return 0;
}
