/*
 * Unpacks an update's zip archive into an application folder, or reads one entry of it into
 * memory. The constructor resolves the application folder, splits it into a parent and a folder
 * name, and proves that the install path names an existing folder. unpack() and readEntry() list
 * the archive through ZipDirectory and turn entry names into path segments counted from that
 * parent. unpack() then checks in passes, names first, then the disk, then the bytes, and writes
 * only when all of them have passed. Folders are walked one descriptor at a time, so no link below
 * the parent is followed.
 */
#include "Bench/UpdateArchive.h"

#include "Util/System/FileDescriptor.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Bench
{

namespace
{

using Util::System::FileDescriptor;

// The segments of a relative path with "." and ".." applied; false when it
// climbs above where it starts.
bool normalise(const std::string& path, std::vector<std::string>& segments)
{
    // Appends to segments, which need not be empty: readEntry() starts with the application folder
    // in it, so ".." there takes that folder away instead of failing.
    std::istringstream in(path);
    for (std::string part; std::getline(in, part, '/');)
    {
        // Leading and doubled slashes give empty parts, so "/app" and "app" come out the same.
        if (part.empty() || part == ".")
            continue;
        // ".." can only take back a segment already there: "data/../app" gives {app}, while
        // "../app" fails at its first part.
        if (part != "..")
            segments.push_back(part);
        else if (segments.empty())
            return false;
        else
            segments.pop_back();
    }
    return true;
}

// One plain form only: relative, "/" between non-empty segments (a folder
// ends with one), no "." or "..", no backslash, no drive letter.
bool splitEntry(const std::string& name, std::vector<std::string>& segments)
{
    // A NUL would end the name early at c_str(), and the path opened would differ from the one
    // checked.
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos ||
        (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':'))
        return false;
    // Only one closing slash is cut. getline() gives no empty part after a last slash, so for
    // "app/sub//" it is the look at body.back() below that refuses the name.
    const std::string body = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
    std::istringstream in(body);
    for (std::string part; std::getline(in, part, '/');)
    {
        if (part.empty() || part == "." || part == "..")
            return false;
        segments.push_back(part);
    }
    return !segments.empty() && body.back() != '/';
}

[[noreturn]] void throughLink(const std::string& name)
{
    throw Poco::IllegalStateException("Update entry through a symbolic link: " + name);
}

// Opened without O_NOFOLLOW: the root comes out of realpath(), so the links in it are already
// resolved.
FileDescriptor openRoot(const std::string& root)
{
    FileDescriptor fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen())
        throw Poco::OpenFileException(root, std::strerror(errno));
    return fd;
}

// The next folder down, never through a link.
FileDescriptor openBelow(const FileDescriptor& folder, const std::string& segment,
                         const std::string& name, const std::string& path)
{
    // The name is looked up in the open folder, not by a full path, so a parent renamed meanwhile
    // cannot lead the walk elsewhere.
    FileDescriptor fd(
        ::openat(folder.get(), segment.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.isOpen())
        return fd;
    // The open fails for a link as well as for a plain file; this second look picks the exception.
    struct stat status;
    if (::fstatat(folder.get(), segment.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode))
        throughLink(name);
    throw Poco::CreateFileException(path, std::strerror(errno));
}

} // namespace

// With appDir resolved to "/opt/app" and the install path "/app/sub", _root becomes "/opt",
// _appFolder "app", _installSegments {app, sub} and _target "/opt/app/sub/".
UpdateArchive::UpdateArchive(const std::string& appDir, const std::string& installPath,
                             const Limits& limits)
    : _limits(limits)
{
    // Links resolved, so that the folder compared with is the one written in.
    const std::unique_ptr<char, void (*)(void*)> resolved(::realpath(appDir.c_str(), nullptr),
                                                          &std::free);
    if (!resolved)
        throw Poco::OpenFileException(appDir, std::strerror(errno));
    const std::string app(resolved.get());
    const std::size_t slash = app.find_last_of('/');
    // A folder directly below "/" has its last slash at 0, where substr(0, 0) would give an empty
    // root.
    _root = slash == 0 ? "/" : app.substr(0, slash);
    // Empty when the application folder is "/" itself, which has no parent to count from and is
    // refused below.
    _appFolder = app.substr(slash + 1);
    // The install path comes unsigned: it may pick the application folder or
    // one below it, never a folder beside it. The parent stands for the
    // archive's own names, which unpack() holds to the application folder.
    if (_appFolder.empty() || !normalise(installPath, _installSegments) ||
        (!_installSegments.empty() && _installSegments.front() != _appFolder))
        throw Poco::IllegalStateException("Update install path outside the application folder: " +
                                          installPath);
    _target = _root == "/" ? _root : _root + "/";
    for (const std::string& segment : _installSegments)
        _target += segment + "/";
    // Comes last, as the walk needs _root and _installSegments.
    checkInstallFolder(installPath);
}

// The install path below the application folder: {app, sub, x} gives "sub/x"; {app} and the empty
// path both give "".
std::string UpdateArchive::ownFolder() const
{
    std::string folder;
    for (std::size_t i = 1; i < _installSegments.size(); ++i)
        folder += (folder.empty() ? "" : "/") + _installSegments[i];
    return folder;
}

// Segments are compared, not spellings. A path that climbs above the start is never equal, even if
// it would end in the right folder.
bool UpdateArchive::isInstallPath(const std::string& installPath) const
{
    std::vector<std::string> segments;
    return normalise(installPath, segments) && segments == _installSegments;
}

// Install path "/app/sub" and entry "a.txt" give {app, sub, a.txt}. After false, segments holds
// the install path alone and names no entry.
bool UpdateArchive::landing(const std::string& name, std::vector<std::string>& segments) const
{
    segments = _installSegments;
    std::vector<std::string> own;
    if (!splitEntry(name, own))
        return false;
    segments.insert(segments.end(), own.begin(), own.end());
    return true;
}

void UpdateArchive::checkInstallFolder(const std::string& installPath) const
{
    // The install path comes unsigned beside the archive: it may only pick a
    // folder the installation has, never make one.
    FileDescriptor folder = openRoot(_root);
    for (const std::string& segment : _installSegments)
    {
        struct stat status;
        if (::fstatat(folder.get(), segment.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            (!S_ISDIR(status.st_mode) && !S_ISLNK(status.st_mode)))
            throw Poco::IllegalStateException(
                "Update install path is not a folder of the installation: " + installPath);
        // Links pass the test above only to get a message of their own here.
        if (S_ISLNK(status.st_mode))
            throw Poco::IllegalStateException("Update install path through a symbolic link: " +
                                              installPath);
        // Opens without following links, so a segment swapped for a link since the check is still
        // refused.
        folder = openBelow(folder, segment, installPath, _target);
    }
}

// Finds an entry by the place it would land in, so path counts from the application folder
// whatever the install path is. When extract() throws, bytes keeps the pieces delivered before.
bool UpdateArchive::readEntry(const std::string& archive, const std::string& path,
                              std::size_t maxSize, std::string& bytes) const
{
    // "../x" turns {app} into {x} and is refused; a single segment would be the application folder
    // itself, not a file in it.
    std::vector<std::string> wanted{_appFolder};
    if (!normalise(path, wanted) || wanted.size() < 2 || wanted.front() != _appFolder)
        return false;
    const FileDescriptor fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen())
        throw Poco::OpenFileException(archive, std::strerror(errno));
    const ZipDirectory zip(fd.get(), _limits);
    for (const ZipDirectory::Entry& entry : zip.entries())
    {
        std::vector<std::string> segments;
        // A name that landing() refuses is passed over here, whereas unpack() throws for it.
        if (entry.isDirectory() || !landing(entry.name, segments) || segments != wanted)
            continue;
        // The size is only announced, but extract() never delivers more than that, so this bounds
        // the memory bytes can take.
        if (entry.size > maxSize)
            throw Poco::DataFormatException("Update entry too large: " + entry.name);
        bytes.clear();
        zip.extract(entry, [&](const char* data, std::size_t size) { bytes.append(data, size); });
        return true;
    }
    return false;
}

// Each pass covers all entries before the next begins. An error in the last one, such as a full
// disk, leaves the files already renamed in place.
void UpdateArchive::unpack(const std::string& archive) const
{
    const FileDescriptor fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen())
        throw Poco::OpenFileException(archive, std::strerror(errno));
    const ZipDirectory zip(fd.get(), _limits);

    // Items point into the list that zip owns, so zip has to outlive them.
    std::vector<Item> items;
    std::set<std::vector<std::string>> seen;
    for (const ZipDirectory::Entry& entry : zip.entries())
    {
        Item item{&entry, {}};
        if (!landing(entry.name, item.segments))
            throw Poco::IllegalStateException("Update entry outside the installation: " +
                                              entry.name);
        // The folder itself may stand as an entry, a file may not.
        if (item.segments.front() != _appFolder ||
            (item.segments.size() == 1 && !entry.isDirectory()))
            throw Poco::IllegalStateException("Update entry outside the application folder: " +
                                              entry.name);
        // The closing slash is not part of the segments, so a folder "app/a/" and a file "app/a"
        // collide too.
        if (!seen.insert({item.segments.begin() + _installSegments.size(), item.segments.end()})
                 .second)
            throw Poco::DataFormatException("Damaged update archive: two entries for " +
                                            entry.name);
        items.push_back(std::move(item));
    }
    // A file that another entry needs as its folder would stop the writing halfway.
    for (const Item& item : items)
    {
        if (item.entry->isDirectory())
            continue;
        const std::vector<std::string> file(item.segments.begin() + _installSegments.size(),
                                            item.segments.end());
        // A path sorts right before the paths it begins, so one look suffices: {app, a} is
        // followed by {app, a, b.txt}, and {app, a.txt} comes later.
        const auto next = seen.upper_bound(file);
        if (next != seen.end() && next->size() > file.size() &&
            std::equal(file.begin(), file.end(), next->begin()))
            throw Poco::DataFormatException("Damaged update archive: the file " + item.entry->name +
                                            " is also a folder of the update");
    }
    for (const Item& item : items)
        checkOnDisk(item);
    // Every entry's bytes are proved before the first file changes.
    for (const Item& item : items)
        if (!item.entry->isDirectory())
            zip.extract(*item.entry, nullptr);
    // extract() checks size and checksum again while writing, so bytes that no longer fit them
    // stop before that file's rename.
    for (const Item& item : items)
        write(zip, item);
}

// Takes the same walk as write() but makes nothing. At the first missing segment it is content,
// since nothing can stand below it.
void UpdateArchive::checkOnDisk(const Item& item) const
{
    const std::string& name = item.entry->name;
    FileDescriptor folder = openRoot(_root);
    std::string path = _root;
    for (std::size_t i = 0; i < item.segments.size(); ++i)
    {
        const std::string& segment = item.segments[i];
        path += (path.empty() || path.back() == '/' ? "" : "/") + segment;
        struct stat status;
        if (::fstatat(folder.get(), segment.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        {
            if (errno == ENOENT)
                return; // made when written
            throw Poco::OpenFileException(path, std::strerror(errno));
        }
        if (S_ISLNK(status.st_mode))
            throughLink(name);
        // Only the last segment of a file entry may be a regular file; every other segment has to
        // be a folder.
        const bool last = i + 1 == item.segments.size();
        if (last && !item.entry->isDirectory())
        {
            if (!S_ISREG(status.st_mode))
                throw Poco::CreateFileException(path, "something else than a file stands there");
            return;
        }
        if (!S_ISDIR(status.st_mode))
            throw Poco::CreateFileException(path, "something else than a folder stands there");
        folder = openBelow(folder, segment, name, path);
    }
}

void UpdateArchive::write(const ZipDirectory& zip, const Item& item) const
{
    const ZipDirectory::Entry& entry = *item.entry;
    // Of {app, sub, b.txt} the first two are folders to make or enter; for the entry "app/sub/"
    // both segments are.
    const std::size_t folders = item.segments.size() - (entry.isDirectory() ? 0 : 1);
    FileDescriptor folder = openRoot(_root);
    std::string path = _root;
    for (std::size_t i = 0; i < folders; ++i)
    {
        const std::string& segment = item.segments[i];
        path += (path.empty() || path.back() == '/' ? "" : "/") + segment;
        // EEXIST does not say what stands there; openBelow() fails next if it is a file or a link.
        // The umask narrows the mode.
        if (::mkdirat(folder.get(), segment.c_str(), 0777) != 0 && errno != EEXIST)
            throw Poco::CreateFileException(path, std::strerror(errno));
        folder = openBelow(folder, segment, entry.name, path);
    }
    if (entry.isDirectory())
        return;

    // Written aside in the same folder, then renamed over the old file: the
    // rename replaces a name, it never writes through one.
    const std::string& file = item.segments.back();
    path += "/" + file;
    static std::atomic<unsigned> counter{0};
    // The process id keeps processes apart and the counter threads; O_EXCL fails on a name that is
    // taken all the same.
    const std::string temporary =
        "." + file + "." + std::to_string(::getpid()) + "." + std::to_string(++counter) + ".tmp";
    FileDescriptor out(::openat(folder.get(), temporary.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                entry.executable ? 0777 : 0666));
    if (!out.isOpen())
        throw Poco::CreateFileException(path, std::strerror(errno));
    try
    {
        zip.extract(entry,
                    [&](const char* data, std::size_t size) { out.writeAll(data, size, path); });
        // Before the rename, so that after a crash the new name does not stand for bytes that
        // never reached the disk.
        if (::fsync(out.get()) != 0)
            throw Poco::WriteFileException(path, std::strerror(errno));
        if (::renameat(folder.get(), temporary.c_str(), folder.get(), file.c_str()) != 0)
            throw Poco::CreateFileException(path, std::strerror(errno));
    }
    catch (...)
    {
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        // The rename is the last step that can throw, so the old file is still whole here.
        throw;
    }
}

} // namespace Bench
