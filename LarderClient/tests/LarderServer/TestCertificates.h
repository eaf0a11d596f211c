// TLS material made at test time with the openssl tool in a temporary folder:
// a test CA, a server certificate for 127.0.0.1 and localhost signed by it,
// one signed by it for another name, and a self-signed one.
#pragma once

#include <Poco/Net/Context.h>
#include <Poco/TemporaryFile.h>

#include <string>

namespace Larder
{
namespace Testing
{

class TestCertificates
{
public:
    enum class Server
    {
        Trusted,
        OtherName,
        SelfSigned,
        // Trusted, but speaks nothing newer than TLS 1.1.
        Tls11Only
    };

    TestCertificates();

    std::string caFile() const;
    std::string certificateFile(Server server) const;
    std::string keyFile(Server server) const;
    Poco::Net::Context::Ptr serverContext(Server server) const;

private:
    std::string file(const std::string& name) const;
    void makeSigned(const std::string& name, const std::string& altNames);

    Poco::TemporaryFile _folder;
};

} // namespace Testing
} // namespace Larder
