// The sensor file reader on any bytes, opened as a binary and as a text file,
// with every value read. A binary file that opens is written again from its
// configuration and must open again with the same columns and calibration
// entries (not with calibration format 0x8101, which is only read in its own
// form and written in the plain one).
#include "FuzzCheck.h"
#include "FuzzFolder.h"

#include "SensorFile/SensorFileReader.h"
#include "SensorFile/SensorFileWriter.h"

#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace SensorFile;

namespace
{

// Opens the file and reads every row, at most one per input byte.
bool readAll(SensorFileReader& reader, const std::string& path, bool binary, std::size_t size)
{
    try
    {
        reader.open(path, binary);
    }
    catch (const Poco::Exception&)
    {
        FUZZ_CHECK(!reader.isOpen());
        return false;
    }
    if (!reader.isOpen())
        return false;
    const SensorFileConfig config = reader.getConfig();
    std::vector<double> row(config.getColumnCount());
    for (std::size_t i = 0; i <= size && !row.empty() && !reader.isEof(); ++i)
        FUZZ_CHECK(reader.readRow(row.data(), static_cast<int>(row.size())));
    FUZZ_CHECK(row.empty() || reader.isEof());
    reader.rewind();
    return true;
}

void checkRewritten(const SensorFileConfig& config, const std::string& path)
{
    SensorFileWriter writer;
    writer.open(path, config, true, true);
    writer.close();
    SensorFileReader again;
    again.open(path, true);
    FUZZ_CHECK(again.isOpen());
    const SensorFileConfig read = again.getConfig();
    FUZZ_CHECK(read.getColumnCount() == config.getColumnCount());
    for (unsigned i = 0; i < config.getColumnCount(); ++i)
    {
        FUZZ_CHECK(read.getColumn(i).getName() == config.getColumn(i).getName());
        FUZZ_CHECK(read.getColumn(i).getTypeCode() == config.getColumn(i).getTypeCode());
    }
    FUZZ_CHECK(read.getCalibCount() == config.getCalibCount());
    for (unsigned i = 0; i < config.getCalibCount(); ++i)
        FUZZ_CHECK(read.getCalibName(i) == config.getCalibName(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzFolder folder("qb-sensor-fuzz");
    const std::string input = folder.write("input", data, size);
    SensorFileReader text;
    readAll(text, input, false, size);
    SensorFileReader binary;
    if (readAll(binary, input, true, size) &&
        binary.getConfig().getSectionVersion(SensorFileConfig::CalibSection) != 0x8101)
        checkRewritten(binary.getConfig(), folder.file("rewritten"));
    return 0;
}
