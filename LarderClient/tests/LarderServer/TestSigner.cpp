/*
 * Makes an EC key pair and signatures by running the openssl command line tool on files in one
 * temporary folder. publicKey() generates the keys on its first call, and sign() depends on the
 * private key file left there. One mutex covers the file work of both, since the file names are
 * fixed.
 */
#include "TestSigner.h"

#include <Poco/Exception.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <mutex>
#include <vector>

namespace Larder
{
namespace Testing
{

namespace
{

std::mutex& signerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string folder()
{
    // Static, so the folder lasts until the program exits; path's initialiser below uses it.
    static Poco::TemporaryFile temporary;
    static const std::string path = []
    {
        temporary.createDirectories();
        return Poco::Path(temporary.path()).makeDirectory().toString();
    }();
    return path;
}

void openssl(const std::vector<std::string>& arguments)
{
    if (Poco::Process::launch("openssl", arguments).wait() != 0)
        throw Poco::RuntimeException("openssl failed: " + arguments.front());
}

std::string read(const std::string& path)
{
    Poco::FileInputStream in(path);
    std::string text;
    Poco::StreamCopier::copyToString(in, text);
    return text;
}

} // namespace

const std::string& TestSigner::publicKey()
{
    std::lock_guard<std::mutex> lock(signerMutex());
    // A throw in here leaves key uninitialised, so the next call generates again.
    static const std::string key = []
    {
        const std::string dir = folder();
        openssl({"ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", dir + "key.pem"});
        openssl({"ec", "-in", dir + "key.pem", "-pubout", "-out", dir + "public.pem"});
        return read(dir + "public.pem");
    }();
    return key;
}

std::string TestSigner::sign(const std::string& bytes)
{
    // Ensures key.pem exists. It has to come before the lock, because publicKey() takes the same
    // non-recursive mutex.
    publicKey();
    std::lock_guard<std::mutex> lock(signerMutex());
    const std::string dir = folder();
    {
        // The block closes the file, so openssl finds every byte written.
        Poco::FileOutputStream out(dir + "body");
        out << bytes;
    }
    openssl({"dgst", "-sha256", "-sign", dir + "key.pem", "-out", dir + "body.sig", dir + "body"});
    return read(dir + "body.sig");
}

} // namespace Testing
} // namespace Larder
