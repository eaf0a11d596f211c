/*
 * Computes SHA-256 digests with OpenSSL's EVP interface and gives them as lowercase hex text.
 * Bytes go in through any number of add() calls and hex() closes the digest; of() and
 * ofDescriptor() wrap that sequence for a block of memory and for an open file.
 */
#include "Util/System/Sha256.h"

#include <Poco/Exception.h>

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>

namespace Util
{
namespace System
{

struct Sha256::Context
{
    Context() : context(EVP_MD_CTX_new())
    {
        // A constructor that throws gets no destructor call, so the context is freed here;
        // EVP_MD_CTX_free accepts null.
        if (!context || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1)
        {
            EVP_MD_CTX_free(context);
            throw std::bad_alloc();
        }
    }
    ~Context() { EVP_MD_CTX_free(context); }
    EVP_MD_CTX* context;
};

Sha256::Sha256() : _context(std::make_unique<Context>()) {}

Sha256::~Sha256() = default;

void Sha256::add(const void* bytes, std::size_t size)
{
    if (size > 0)
        EVP_DigestUpdate(_context->context, bytes, size);
}

std::string Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(_context->context, digest, &size);
    // Starts a new digest, so bytes added after hex() do not continue the old one.
    EVP_DigestInit_ex(_context->context, EVP_sha256(), nullptr);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * size);
    for (unsigned int i = 0; i < size; ++i)
    {
        // High half first: the byte 0xa3 becomes "a3".
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 0x0f];
    }
    return text;
}

std::string Sha256::of(const void* bytes, std::size_t size)
{
    Sha256 hash;
    hash.add(bytes, size);
    return hash.hex();
}

std::string Sha256::ofDescriptor(int fd, const std::string& path)
{
    Sha256 hash;
    char chunk[65536];
    off_t offset = 0;
    for (;;)
    {
        // pread takes its own offset and leaves the descriptor's file position where the caller
        // had it.
        const ssize_t count = ::pread(fd, chunk, sizeof chunk, offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw Poco::ReadFileException(path, std::strerror(errno));
        if (count == 0)
            return hash.hex();
        hash.add(chunk, static_cast<std::size_t>(count));
        offset += count;
    }
}

} // namespace System
} // namespace Util
