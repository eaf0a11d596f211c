#include "Bench/ProjectFileStamp.h"
#include "Bench/ProjectTrust.h"

#include "Util/System/RegularFile.h"
#include "Util/System/Sha256.h"

#include <Poco/Exception.h>

namespace Bench
{

namespace
{

// Never a digest: what a file that cannot be read is known by.
const QString UnreadableFile = "unreadable";

// The SHA-256 of the file at path now; empty when nothing is there. Read
// without waiting: a FIFO put in the file's place must not hang a save.
QString currentDigestOf(const QString& path)
{
    const std::string name = path.toUtf8().toStdString();
    try
    {
        const Util::System::FileDescriptor file =
            Util::System::RegularFile::open(name, Util::System::RegularFile::Links::Follow);
        return QString::fromStdString(Util::System::Sha256::ofDescriptor(file.get(), name));
    }
    catch (const Poco::FileNotFoundException&)
    {
        return QString();
    }
    catch (const Poco::Exception&)
    {
        return UnreadableFile;
    }
}

} // namespace

ProjectFileStamp::ProjectFileStamp(const QString& path, const QString& digest)
    : _path(path.isEmpty() ? QString() : ProjectTrust::canonicalPath(path)), _digest(digest)
{
}

ProjectFileStamp ProjectFileStamp::ofFile(const QString& path)
{
    const QString digest = currentDigestOf(path);
    if (digest.isEmpty())
        return ProjectFileStamp();
    return ProjectFileStamp(path, digest == UnreadableFile ? QString() : digest);
}

QString ProjectFileStamp::getDigestOf(const QString& path) const
{
    return !_path.isEmpty() && ProjectTrust::canonicalPath(path) == _path ? _digest : QString();
}

bool ProjectFileStamp::isChangedAt(const QString& path) const
{
    const QString now = currentDigestOf(path);
    if (now.isEmpty())
        return false;
    const QString known = getDigestOf(path);
    return known.isEmpty() || known != now;
}

} // namespace Bench
