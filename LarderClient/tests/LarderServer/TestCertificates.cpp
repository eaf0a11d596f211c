/*
 * Creates keys and certificates by running the openssl command, and builds server contexts from
 * them. The constructor does all the generating, so it needs that command to be launchable and
 * throws when a run fails. The other public methods only derive file paths from the chosen server
 * kind or load those files into a context. The files live in a temporary folder that is deleted
 * with the object, so it must outlive their use.
 */
#include "TestCertificates.h"

#include <Poco/Exception.h>
#include <Poco/FileStream.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/Path.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>

#include <mutex>

namespace Larder
{
namespace Testing
{

namespace
{

// Normal and error output share one pipe, whose text becomes the detail of the exception. The
// argument list must not be empty, as its first entry names the failed command.
void openssl(const std::vector<std::string>& arguments)
{
    Poco::Pipe output;
    Poco::ProcessHandle process =
        Poco::Process::launch("openssl", arguments, nullptr, &output, &output);
    Poco::PipeInputStream stream(output);
    std::string text;
    // Reads to the end before waiting: a child blocked on a full pipe would not exit.
    Poco::StreamCopier::copyToString(stream, text);
    if (process.wait() != 0)
        throw Poco::RuntimeException("openssl " + arguments.front() + " failed", text);
}

// Shared by every request for a new key; -nodes leaves the key without a passphrase, so it loads
// without a prompt.
const std::vector<std::string> newKey = {"-newkey", "ec", "-pkeyopt",
                                         "ec_paramgen_curve:prime256v1", "-nodes"};

// Takes the first list by value and extends that copy, so newKey stays as it is.
std::vector<std::string> join(std::vector<std::string> first,
                              const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

TestCertificates::TestCertificates()
{
    static std::once_flag once;
    // Runs once per process, however many objects the tests create.
    std::call_once(once, [] { Poco::Net::initializeSSL(); });
    _folder.createDirectories();
    // The CA comes before makeSigned(), which signs with its key. The extensions mark it as
    // allowed to issue certificates.
    openssl(
        join({"req", "-x509"},
             join(newKey, {"-keyout", file("ca.key"), "-out", file("ca.pem"), "-days", "2", "-subj",
                           "/CN=Larder Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                           "-addext", "keyUsage=critical,keyCertSign,cRLSign"})));
    makeSigned("trusted", "IP:127.0.0.1,DNS:localhost");
    makeSigned("other", "DNS:other.example");
    // The reverse case: the names fit, but the test CA did not sign it.
    openssl(join(
        {"req", "-x509"},
        join(newKey, {"-keyout", file("self.key"), "-out", file("self.pem"), "-days", "2", "-subj",
                      "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"})));
}

void TestCertificates::makeSigned(const std::string& name, const std::string& altNames)
{
    {
        // The inner scope closes the file, so its text is on disk before openssl reads it.
        Poco::FileOutputStream extensions(file(name + ".ext"));
        extensions << "subjectAltName=" << altNames << "\nextendedKeyUsage=serverAuth\n";
    }
    openssl(join({"req"}, join(newKey, {"-keyout", file(name + ".key"), "-out", file(name + ".csr"),
                                        "-subj", "/CN=" + name})));
    // The alternative names are supplied at signing because the request itself does not contain
    // them.
    openssl({"x509", "-req", "-in", file(name + ".csr"), "-CA", file("ca.pem"), "-CAkey",
             file("ca.key"), "-CAcreateserial", "-out", file(name + ".pem"), "-days", "2",
             "-extfile", file(name + ".ext")});
}

std::string TestCertificates::file(const std::string& name) const
{
    return Poco::Path(_folder.path(), name).toString();
}

std::string TestCertificates::caFile() const
{
    return file("ca.pem");
}

namespace
{
// Tls11Only falls to the default and shares the trusted files; it differs only in its context.
const char* stem(TestCertificates::Server server)
{
    switch (server)
    {
    case TestCertificates::Server::OtherName:
        return "other";
    case TestCertificates::Server::SelfSigned:
        return "self";
    default:
        return "trusted";
    }
}
} // namespace

std::string TestCertificates::certificateFile(Server server) const
{
    return file(std::string(stem(server)) + ".pem");
}

std::string TestCertificates::keyFile(Server server) const
{
    return file(std::string(stem(server)) + ".key");
}

Poco::Net::Context::Ptr TestCertificates::serverContext(Server server) const
{
    // Level 0 lets OpenSSL 3 speak TLS 1.1 at all.
    const std::string ciphers = server == Server::Tls11Only ? "DEFAULT:@SECLEVEL=0" : "DEFAULT";
    // Each call builds a new context, so disabling protocols below affects no other one.
    // VERIFY_NONE means the server asks for no client certificate.
    Poco::Net::Context::Ptr context = new Poco::Net::Context(
        Poco::Net::Context::TLS_SERVER_USE, keyFile(server), certificateFile(server), "",
        Poco::Net::Context::VERIFY_NONE, 9, false, ciphers);
    if (server == Server::Tls11Only)
        context->disableProtocols(Poco::Net::Context::PROTO_TLSV1_2 |
                                  Poco::Net::Context::PROTO_TLSV1_3);
    return context;
}

} // namespace Testing
} // namespace Larder
