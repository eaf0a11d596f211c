/*
 * Keeps one secret in the desktop keyring, with a private file as the fallback when the keyring
 * fails. Reading, writing and clearing each build a keychain job and hand it to runJob, which
 * turns the asynchronous job into a blocking call with a time-out. A successful keyring write
 * deletes the file; a failed one replaces the file by way of a temporary file and a rename.
 */
#include "Bench/CredentialStore.h"

#include <Poco/Exception.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <qt5keychain/keychain.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Bench
{

namespace
{

// Without a session bus no keyring can answer; asking would only wait out
// the time-out.
bool hasSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + "/bus");
}

// Runs the job to its end on this thread's event loop; false on any error
// or when the keyring does not answer in time.
bool runJob(QKeychain::Job& job, QKeychain::Error& error)
{
    // Set before the bus check, so that the early return already carries a reason.
    error = QKeychain::NoBackendAvailable;
    if (!hasSessionBus())
        return false;
    // The callers keep their jobs on the stack, so the job must not delete itself when it ends.
    job.setAutoDelete(false);
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop,
                     [&]
                     {
                         finished = true;
                         loop.quit();
                     });
    QTimer::singleShot(CredentialStore::TimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    // A job that ends inside start() has already called quit() on a loop that was not running,
    // which has no effect; exec() would then sit until the timer fires.
    if (!finished)
        loop.exec();
    error = finished ? job.error() : QKeychain::OtherError;
    return finished && error == QKeychain::NoError;
}

std::string readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    return file.readAll().toStdString();
}

} // namespace

CredentialStore::CredentialStore(const QString& service, const QString& key,
                                 const QString& fallbackFile)
    : _service(service), _key(key), _fallbackFile(fallbackFile)
{
}

// Any keyring error, a missing entry included, leads to the file; a file that cannot be opened
// gives an empty string.
std::string CredentialStore::read() const
{
    QKeychain::ReadPasswordJob job(_service);
    job.setKey(_key);
    QKeychain::Error error = QKeychain::NoError;
    if (runJob(job, error))
        return job.textData().toStdString();
    return readWholeFile(_fallbackFile);
}

void CredentialStore::write(const std::string& secret) const
{
    QKeychain::WritePasswordJob job(_service);
    job.setKey(_key);
    job.setTextData(QString::fromStdString(secret));
    QKeychain::Error error = QKeychain::NoError;
    if (runJob(job, error))
    {
        // The keyring holds it now: no copy stays in a file.
        QFile::remove(_fallbackFile);
        return;
    }
    writeFile(secret);
}

void CredentialStore::clear() const
{
    QKeychain::DeletePasswordJob job(_service);
    job.setKey(_key);
    QKeychain::Error error = QKeychain::NoError;
    // The result is ignored: the file goes whether or not the keyring answered.
    runJob(job, error);
    QFile::remove(_fallbackFile);
}

void CredentialStore::writeFile(const std::string& secret) const
{
    QDir().mkpath(QFileInfo(_fallbackFile).absolutePath());
    const std::string path = QFile::encodeName(_fallbackFile).toStdString();
    const std::string temporary = path + ".new";
    // Created private, never readable by others even for a moment.
    ::unlink(temporary.c_str());
    // O_EXCL makes the call fail if something, even a symbolic link, has taken the name since the
    // unlink.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Poco::CreateFileException(temporary, std::strerror(errno));
    bool written = ::fchmod(fd, 0600) == 0;
    // One call may take only part of the data: of 10 bytes it may take 6, and the next round sends
    // the remaining 4 from offset 6.
    for (size_t done = 0; written && done < secret.size();)
    {
        const ssize_t n = ::write(fd, secret.data() + done, secret.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            done += static_cast<size_t>(n);
    }
    // The system call stands before the && so that it runs even after a failed write; the same
    // order below keeps the descriptor from leaking.
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        // Copied before unlink can change errno.
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        throw Poco::WriteFileException(path, reason);
    }
}

} // namespace Bench
