// A signing key pair made with openssl at first use, and detached signatures
// (ECDSA, SHA-256) of bytes made with it, as the repository serves them.
#pragma once

#include <string>

namespace Larder
{
namespace Testing
{

class TestSigner
{
public:
    // PEM
    static const std::string& publicKey();
    static std::string sign(const std::string& bytes);
};

} // namespace Testing
} // namespace Larder
