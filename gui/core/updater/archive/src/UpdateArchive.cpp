#include "Bench/UpdateArchive.h"

#include "Util/System/AtomicFileWriter.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/StreamCopier.h>
#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipStream.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace Bench
{

namespace
{

// The segments of a relative path with "." and ".." applied; false when it
// climbs above where it starts.
bool normalise(const std::string& path, std::vector<std::string>& segments)
{
    std::istringstream in(path);
    for (std::string part; std::getline(in, part, '/');)
    {
        if (part.empty() || part == ".")
            continue;
        if (part != "..")
            segments.push_back(part);
        else if (segments.empty())
            return false;
        else
            segments.pop_back();
    }
    return true;
}

// Relative, and never climbing, even where it would come back down.
bool isInside(const std::string& entry)
{
    if (entry.empty() || entry[0] == '/' || entry.find('\\') != std::string::npos)
        return false;
    std::istringstream in(entry);
    for (std::string part; std::getline(in, part, '/');)
    {
        if (part == "..")
            return false;
    }
    return true;
}

// The archive is the server's: every field read is checked to be there.
void need(const std::string& bytes, std::size_t at, std::size_t size)
{
    if (at + size > bytes.size())
        throw Poco::DataFormatException("Damaged zip directory");
}

std::uint32_t little(const std::string& bytes, std::size_t at, int size)
{
    need(bytes, at, static_cast<std::size_t>(size));
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// The names of the entries made on Unix with an executable bit, from the
// archive's central directory (the zip reader keeps the modes to itself).
std::set<std::string> executables(const std::string& bytes)
{
    const std::size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos || end + 22 > bytes.size())
        throw Poco::DataFormatException("Not a zip archive");
    std::set<std::string> names;
    std::size_t at = little(bytes, end + 16, 4);
    for (std::uint32_t count = little(bytes, end + 10, 2); count > 0; --count)
    {
        if (little(bytes, at, 4) != 0x02014b50)
            throw Poco::DataFormatException("Damaged zip directory");
        const std::uint32_t nameSize = little(bytes, at + 28, 2);
        const std::uint32_t mode = little(bytes, at + 38, 4) >> 16;
        need(bytes, at + 46, nameSize);
        if (little(bytes, at + 5, 1) == 3 && (mode & 0111) != 0)
            names.insert(bytes.substr(at + 46, nameSize));
        at += 46 + nameSize + little(bytes, at + 30, 2) + little(bytes, at + 32, 2);
    }
    return names;
}

} // namespace

UpdateArchive::UpdateArchive(const std::string& root, const std::string& installPath)
    : _target(root)
{
    std::vector<std::string> segments;
    if (!normalise(installPath, segments))
        throw Poco::IllegalStateException("Update install path outside the installation: " +
                                          installPath);
    if (_target.empty() || _target.back() != '/')
        _target += '/';
    for (const std::string& segment : segments)
        _target += segment + "/";
}

void UpdateArchive::unpack(const std::string& archive) const
{
    std::ifstream file(archive, std::ios::binary);
    if (!file)
        throw Poco::OpenFileException(archive);
    std::string bytes;
    Poco::StreamCopier::copyToString(file, bytes);
    const std::set<std::string> executable = executables(bytes);
    std::istringstream in(bytes);
    const Poco::Zip::ZipArchive zip(in);
    for (auto info = zip.fileInfoBegin(); info != zip.fileInfoEnd(); ++info)
    {
        if (!isInside(info->first))
            throw Poco::IllegalStateException("Update entry outside the installation: " +
                                              info->first);
    }
    for (auto header = zip.headerBegin(); header != zip.headerEnd(); ++header)
    {
        const std::string path = _target + header->first;
        if (header->second.isDirectory())
        {
            Poco::File(path).createDirectories();
            continue;
        }
        Poco::File(Poco::Path(path).parent()).createDirectories();
        in.clear();
        Poco::Zip::ZipInputStream entry(in, header->second);
        std::string contents;
        Poco::StreamCopier::copyToString(entry, contents);
        if (!entry.crcValid())
            throw Poco::DataFormatException("Damaged update entry: " + header->first);
        Util::System::AtomicFileWriter::save(path, contents);
        // The zip reader applies no Unix modes.
        if (executable.count(header->first))
            Poco::File(path).setExecutable(true);
    }
}

} // namespace Bench
