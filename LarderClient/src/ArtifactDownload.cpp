#include "Larder/Client/ArtifactDownload.h"

#include "Larder/Client/BaseClient.h"
#include "Larder/Client/InstallManagerThreaded.h"
#include "Util/System/FileDescriptor.h"

#include <Poco/DigestEngine.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Format.h>
#include <Poco/SHA1Engine.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Larder
{
namespace Client
{

namespace
{

using Util::System::FileDescriptor;

// Reads what is left of fd into sha1, and into out when it is open.
void digest(int fd, const std::string& path, Poco::SHA1Engine& sha1, const FileDescriptor& out,
            const std::string& outPath)
{
    char buffer[InstallManagerThreaded::ReadSize];
    for (;;)
    {
        const ssize_t count = ::read(fd, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw Poco::ReadFileException(path, std::strerror(errno));
        if (count == 0)
            return;
        sha1.update(buffer, static_cast<unsigned>(count));
        if (out.isOpen())
            out.writeAll(buffer, static_cast<size_t>(count), outPath);
    }
}

FileDescriptor openToRead(const std::string& path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.isOpen())
        throw Poco::OpenFileException(path, std::strerror(errno));
    return fd;
}

} // namespace

ArtifactDownload::ArtifactDownload(const std::string& parent)
{
    Poco::Path base(parent.empty() ? Poco::Path::temp() : parent);
    base.makeDirectory();
    Poco::File(base).createDirectories();
    std::string pattern = Poco::Path(base, "download-XXXXXX").toString();
    if (!::mkdtemp(&pattern[0]))
        throw Poco::CreateFileException(pattern, std::strerror(errno));
    _folder = pattern;
    _file = Poco::Path(Poco::Path(_folder).makeDirectory(), "artifact");
}

ArtifactDownload::~ArtifactDownload()
{
    if (_keep)
        return;
    try
    {
        Poco::File(_folder).remove(true);
    }
    catch (const Poco::Exception&)
    {
        // Nothing to report to: the folder is private and named as a download.
    }
}

void ArtifactDownload::run(BaseClient& client, const Artifact& artifact,
                           const std::function<void(float)>& progress)
{
    Poco::Int64 length = -1;
    std::unique_ptr<std::istream> body = client.getHttpClient().request(
        client.getServerUri(), Poco::format("/apiv0/artifact/%d", artifact.id), "GET", "", &length);

    const Poco::Int64 limit = client.getMaxDownloadSize();
    if (length > limit)
        throw Poco::ProtocolException(
            Poco::format("Download of %s larger than %Ld bytes", artifact.name, limit));
    const std::string path = _file.toString();
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.isOpen())
        throw Poco::CreateFileException(path, std::strerror(errno));

    Poco::SHA1Engine sha1;
    char buffer[InstallManagerThreaded::ReadSize];
    Poco::Int64 total = 0;
    body->read(buffer, sizeof(buffer));
    while (body->gcount() > 0)
    {
        const auto count = static_cast<size_t>(body->gcount());
        total += static_cast<Poco::Int64>(count);
        if (total > limit)
            throw Poco::ProtocolException(
                Poco::format("Download of %s larger than %Ld bytes", artifact.name, limit));
        fd.writeAll(buffer, count, path);
        sha1.update(buffer, count);
        if (length > 0)
            progress(static_cast<float>(static_cast<double>(total) * 100.0 /
                                        static_cast<double>(length)));
        if (!*body)
            break;
        body->read(buffer, sizeof(buffer));
    }
    if (body->bad())
        throw Poco::ReadFileException("Download of " + artifact.name + " broke off");
    if (length >= 0 && total != length)
        throw Poco::ProtocolException(
            Poco::format("Truncated download: %Ld of %Ld bytes", total, length));
    _sha1 = Poco::DigestEngine::digestToHex(sha1.digest());
}

void ArtifactDownload::copy(const std::string& file)
{
    const FileDescriptor in = openToRead(file);
    const std::string path = _file.toString();
    const FileDescriptor out(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.isOpen())
        throw Poco::CreateFileException(path, std::strerror(errno));
    Poco::SHA1Engine sha1;
    digest(in.get(), file, sha1, out, path);
    _sha1 = Poco::DigestEngine::digestToHex(sha1.digest());
}

std::string ArtifactDownload::sha1Of(const std::string& file)
{
    Poco::SHA1Engine sha1;
    digest(openToRead(file).get(), file, sha1, FileDescriptor(), std::string());
    return Poco::DigestEngine::digestToHex(sha1.digest());
}

} // namespace Client
} // namespace Larder
