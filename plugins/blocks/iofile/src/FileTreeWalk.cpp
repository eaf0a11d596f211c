#include "Weft/Blocks/IoFile/FileTreeWalk.h"

#include <Poco/DirectoryIterator.h>

#include <sys/stat.h>

namespace Weft
{
namespace Blocks
{

namespace
{

bool isFolder(const std::string& path, struct stat& status)
{
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

void FileTreeWalk::walk(const std::string& folder, const Visitor& visit)
{
    struct stat status = {};
    if (isFolder(folder, status) && !_walked
                                         .emplace(static_cast<unsigned long long>(status.st_dev),
                                                  static_cast<unsigned long long>(status.st_ino))
                                         .second)
        return;
    const bool hasSeparator = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    const std::string prefix = hasSeparator ? folder : folder + "/";
    const Poco::DirectoryIterator end;
    for (Poco::DirectoryIterator entry(folder); entry != end; ++entry)
    {
        const std::string path = prefix + entry.name();
        struct stat entryStatus = {};
        if (!isFolder(path, entryStatus))
            visit(path);
        else if (_recursive)
            walk(path, visit);
    }
}

} // namespace Blocks
} // namespace Weft
