// The sensor file reader on any bytes, opened as a binary and as a text file,
// with every value read. A binary file that opens is written again from its
// configuration and must open again with the same columns and calibration
// entries (not with calibration format 0x8101, which is only read in its own
// form and written in the plain one).
#include "FuzzCheck.h"

#include "SensorFile/SensorFileReader.h"
#include "SensorFile/SensorFileWriter.h"

#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace SensorFile;

namespace
{

// Files go to memory where the system offers it.
class Folder
{
public:
    Folder()
    {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base =
            ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (tmp ? tmp : "/tmp");
        std::string pattern = base + "/qb-sensor-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        _path = pattern;
    }
    ~Folder()
    {
        ::unlink(input().c_str());
        ::unlink(rewritten().c_str());
        ::rmdir(_path.c_str());
    }
    std::string input() const { return _path + "/input"; }
    std::string rewritten() const { return _path + "/rewritten"; }

private:
    std::string _path;
};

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

void checkRewritten(const SensorFileConfig& config, const Folder& folder)
{
    SensorFileWriter writer;
    writer.open(folder.rewritten(), config, true, true);
    writer.close();
    SensorFileReader again;
    again.open(folder.rewritten(), true);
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
    static const Folder folder;
    {
        std::ofstream out(folder.input(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SensorFileReader text;
    readAll(text, folder.input(), false, size);
    SensorFileReader binary;
    if (readAll(binary, folder.input(), true, size) &&
        binary.getConfig().getSectionVersion(SensorFileConfig::CalibSection) != 0x8101)
        checkRewritten(binary.getConfig(), folder);
    return 0;
}
