// Unpacks an in-place update's zip archive into the application folder. The
// archive comes from the repository server, so it must not reach outside that
// folder: the folder named by the update's "install-path" (which the server
// sends apart from the signed archive) has to be the application folder or a
// folder below it that the installation already has, or the application
// folder's parent, whose entries must then all lie in the application folder;
// and entries must be plain relative names ("../x", "/x", "C:x", "a\x" are
// refused). Nothing is written before the whole archive has been checked: its
// directory (see ZipDirectory), every entry's bytes, and every path on disk,
// which may not pass through a symbolic link. Entries are streamed to disk;
// each file is written whole or not at all, with the executable bits of its
// Unix mode.
#pragma once

#include "Bench/ZipDirectory.h"

#include <string>
#include <vector>

namespace Bench
{

class UpdateArchive
{
public:
    using Limits = ZipDirectory::Limits;

    // appDir: the application folder, whose links are resolved first;
    // installPath: the update's "install-path", relative to the folder's
    // parent ("/" is the parent itself, "/<folder name>" the folder).
    // Poco::IllegalStateException "Update install path outside the
    // application folder: <installPath>" when it names neither the parent nor
    // the folder or one below it once ".." is applied, "Update install path
    // through a symbolic link: <installPath>" when a link stands on the way,
    // and "Update install path is not a folder of the installation:
    // <installPath>" when no such folder exists. Poco::OpenFileException when
    // appDir cannot be opened.
    UpdateArchive(const std::string& appDir, const std::string& installPath,
                  const Limits& limits = Limits());

    // The folder the entries land in, with a trailing "/".
    const std::string& target() const { return _target; }
    // That folder relative to the application folder: empty for the
    // application folder and for its parent, whose entries land in it.
    std::string ownFolder() const;
    // Whether installPath, once ".." is applied, names the folder this
    // archive unpacks from, as the install path given did.
    bool isInstallPath(const std::string& installPath) const;

    // Before anything is written: Poco::IllegalStateException "Update entry
    // outside the installation: <name>" for a name that is no plain relative
    // path, "Update entry outside the application folder: <name>" for one
    // that lands beside it, "Update entry through a symbolic link: <name>",
    // ZipDirectory's errors, and Poco::CreateFileException
    // when something else than a folder or file stands in the way. The
    // Poco::FileException family when writing fails.
    void unpack(const std::string& archive) const;

    // The bytes of the entry that lands at path (relative to the application
    // folder), checked but not written; false when the archive has no such
    // entry.
    // Poco::DataFormatException "Update entry too large: <name>" above
    // maxSize, and ZipDirectory's errors.
    bool readEntry(const std::string& archive, const std::string& path, std::size_t maxSize,
                   std::string& bytes) const;

private:
    struct Item
    {
        const ZipDirectory::Entry* entry;
        std::vector<std::string> segments; // from root
    };

    void checkInstallFolder(const std::string& installPath) const;
    // The segments from _root of where an entry lands; false unless it is a
    // plain relative name.
    bool landing(const std::string& name, std::vector<std::string>& segments) const;
    void checkOnDisk(const Item& item) const;
    void write(const ZipDirectory& zip, const Item& item) const;

    // Where entries land from: "/" is _root, the application folder's parent.
    std::string _root;
    // The application folder, the one segment below _root that entries must
    // land in.
    std::string _appFolder;
    std::vector<std::string> _installSegments;
    std::string _target;
    Limits _limits;
};

} // namespace Bench
