// The SHA-256 that trust decisions rest on: of bytes in memory, or of a file
// read through a descriptor, so that a check can name the very file it opened.
// OpenSSL's, which runs on the processor's hashing instructions: a file of
// many megabytes is hashed in a few milliseconds.
#pragma once

#include "Util/System/Export.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Util
{
namespace System
{

class UTIL_SYSTEM_API Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const void* bytes, std::size_t size);
    // Lower-case hex; the hash starts afresh afterwards.
    std::string hex();

    static std::string of(const void* bytes, std::size_t size);
    static std::string of(const std::string& bytes) { return of(bytes.data(), bytes.size()); }
    // The whole file from its first byte (the descriptor's offset stays);
    // Poco::ReadFileException naming path when it cannot be read.
    static std::string ofDescriptor(int fd, const std::string& path);

private:
    struct Context;
    std::unique_ptr<Context> _context;
};

} // namespace System
} // namespace Util
