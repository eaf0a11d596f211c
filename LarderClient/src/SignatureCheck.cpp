/*
 * Checks an ECDSA signature over a file's SHA-256 digest with a PEM public key kept as text,
 * hashing the file in 8 KiB pieces so that its size does not matter to memory.
 */
#include "Larder/Client/SignatureCheck.h"

#include <Poco/Crypto/ECDSADigestEngine.h>
#include <Poco/Crypto/ECKey.h>
#include <Poco/Exception.h>
#include <Poco/FileStream.h>

#include <sstream>

namespace Larder
{
namespace Client
{

SignatureCheck::SignatureCheck(const std::string& publicKeyPem) : _publicKeyPem(publicKeyPem) {}

bool SignatureCheck::verify(const std::string& file, const std::string& signature) const
{
    // False here means there was nothing to check: the file has not been opened.
    if (_publicKeyPem.empty() || signature.empty())
        return false;
    std::istringstream keyStream(_publicKeyPem);
    const Poco::Crypto::ECKey key(&keyStream);
    Poco::Crypto::ECDSADigestEngine engine(key, "SHA256");
    Poco::FileInputStream in(file);
    char buffer[8192];
    while (in)
    {
        in.read(buffer, sizeof(buffer));
        // The last read usually comes up short, so gcount, not the buffer size, says how much to
        // hash.
        engine.update(buffer, static_cast<unsigned>(in.gcount()));
    }
    if (in.bad())
        throw Poco::ReadFileException(file);
    // A malformed signature is a bad one.
    try
    {
        return engine.verify(Poco::DigestEngine::Digest(signature.begin(), signature.end()));
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
}

} // namespace Client
} // namespace Larder
