// Unpacks an in-place update's zip archive over the installation. The archive
// comes from the repository server, so it must not reach outside the
// installation: the folder named by the update's "install-path" has to stay
// inside the parent of the application folder, and entries that climb out
// ("../x") or are absolute ("/x") are refused. Everything is checked before
// the first file is written; a file that cannot be written fails the update.
// Each file is written whole or not at all, and the executable bits of the
// archive's Unix modes are kept.
#pragma once

#include <string>

namespace Bench
{

class UpdateArchive
{
public:
    // root: the parent of the application folder; installPath: the update's
    // "install-path", relative to root ("/" is root itself).
    // Poco::IllegalStateException "Update install path outside the
    // installation: <installPath>" when it leaves root.
    UpdateArchive(const std::string& root, const std::string& installPath);

    // The folder the entries land in, with a trailing "/".
    const std::string& target() const { return _target; }

    // Poco::IllegalStateException "Update entry outside the installation:
    // <name>" before anything is written; Poco::FileException family when a
    // file or folder cannot be made.
    void unpack(const std::string& archive) const;

private:
    std::string _target;
};

} // namespace Bench
