// Checks a detached ECDSA (SHA-256, DER) signature of a downloaded file
// against the application's public key.
#pragma once

#include <string>

namespace Larder
{
namespace Client
{

class SignatureCheck
{
public:
    // publicKeyPem: a PEM public key; empty means no key, so nothing verifies.
    explicit SignatureCheck(const std::string& publicKeyPem);

    bool verify(const std::string& file, const std::string& signature) const;

private:
    std::string _publicKeyPem;
};

} // namespace Client
} // namespace Larder
