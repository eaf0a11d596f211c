// Unpacks an in-place update's zip archive over the installation. The archive
// comes from the repository server, so it must not reach outside the
// installation: the folder named by the update's "install-path" has to stay
// inside the parent of the application folder, and entries must be plain
// relative names ("../x", "/x", "C:x", "a\x" are refused). Nothing is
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
    // installation: <installPath>" when it leaves root.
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

private:
    struct Item
    {
        const ZipDirectory::Entry* entry;
        std::vector<std::string> segments; // from root
    };

    void checkOnDisk(const Item& item) const;
    void write(const ZipDirectory& zip, const Item& item) const;

    std::string _root;
    std::vector<std::string> _installSegments;
    std::string _target;
    Limits _limits;
};

} // namespace Bench
