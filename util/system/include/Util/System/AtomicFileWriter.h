// Saves a file in one step: the new contents go to a temporary file beside
// it, which is flushed to disk and renamed over the file; then the folder is
// flushed, so the rename itself survives a crash. Readers and a crash see the
// old contents or the new ones, never a mix, and a failed save leaves the old
// file as it was. A path that is a symbolic link is saved through the link:
// the file it finally points to is replaced and the link stays.
#pragma once

#include "Util/System/Export.h"

#include <cstddef>
#include <string>

namespace Util
{
namespace System
{

class UTIL_SYSTEM_API AtomicFileWriter
{
public:
    // The whole save in one call.
    static void save(const std::string& path, const std::string& contents);

    // Makes the temporary file; Poco::CreateFileException naming path when
    // it cannot be made.
    explicit AtomicFileWriter(const std::string& path);
    // Removes the temporary file unless commit put it in place.
    ~AtomicFileWriter();

    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Poco::WriteFileException naming path.
    void write(const char* data, std::size_t size);
    void write(const std::string& text);

    // Puts what was written in place of the file, which keeps its permissions.
    // Poco::WriteFileException or Poco::CreateFileException naming path; once
    // the file is replaced only a failure to flush the folder can follow.
    void commit();

private:
    std::string _path;      // as the caller named it
    std::string _target;    // the file replaced, links followed
    std::string _temporary; // beside _target
    int _fd = -1;
    bool _committed = false;
};

} // namespace System
} // namespace Util
