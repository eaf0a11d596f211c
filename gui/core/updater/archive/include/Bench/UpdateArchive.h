// Unpacks an in-place update's zip archive over the installation. The archive
// comes from the repository server, so it must not reach outside the
// installation: the folder named by the update's "install-path" (which the
// server sends apart from the signed archive) has to be a folder the
// installation already has, inside the parent of the application folder, and
// entries must be plain relative names ("../x", "/x", "C:x", "a\x" are
// refused). Nothing is
// written before the whole archive has been checked: its directory (see
// ZipDirectory), every entry's bytes, and every path on disk, which may not
// pass through a symbolic link. Entries are streamed to disk; each file is
// written whole or not at all, with the executable bits of its Unix mode.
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

    // root: the parent of the application folder; installPath: the update's
    // "install-path", relative to root ("/" is root itself).
    // Poco::IllegalStateException "Update install path outside the
    // installation: <installPath>" when it leaves root, "Update install path
    // through a symbolic link: <installPath>" when a link stands on the way,
    // and "Update install path is not a folder of the installation:
    // <installPath>" when no such folder exists below root.
    UpdateArchive(const std::string& root, const std::string& installPath,
                  const Limits& limits = Limits());

    // The folder the entries land in, with a trailing "/".
    const std::string& target() const { return _target; }

    // Before anything is written: Poco::IllegalStateException "Update entry
    // outside the installation: <name>" or "Update entry through a symbolic
    // link: <name>", ZipDirectory's errors, and Poco::CreateFileException
    // when something else than a folder or file stands in the way. The
    // Poco::FileException family when writing fails.
    void unpack(const std::string& archive) const;

    // The bytes of the entry that lands at path (relative to root), checked
    // but not written; false when the archive has no such entry.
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
    void checkOnDisk(const Item& item) const;
    void write(const ZipDirectory& zip, const Item& item) const;

    std::string _root;
    std::vector<std::string> _installSegments;
    std::string _target;
    Limits _limits;
};

} // namespace Bench
