// A FIFO no program writes to, put where the code under test expects a
// file: opening it to read waits for good. Its release step (for a
// Watchdog) opens it once for writing, which lets such a waiting open go
// on, so that a test whose code should not have waited fails at its
// deadline instead of hanging.
#pragma once

#include <QFile>
#include <QString>

#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Bench
{
namespace Testing
{

// Replaces whatever is at path; false when the FIFO cannot be made.
inline bool makeFifo(const QString& path)
{
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline std::function<void()> fifoWriter(const QString& path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    return [name]
    {
        // Without a reader waiting this fails at once (ENXIO): nothing to let go.
        const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    };
}

} // namespace Testing
} // namespace Bench
