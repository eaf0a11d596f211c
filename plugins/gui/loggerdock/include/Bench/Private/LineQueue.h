// The log lines that wait for the logger dock's next tick. Any thread adds
// lines; the GUI thread takes them all at once. Between two takes the queue
// holds at most MaxLines lines and one LostDataLine marker: a flood of
// messages neither grows memory nor stalls the GUI.
#pragma once

#include <QList>
#include <QString>

#include <mutex>

namespace Bench
{
namespace Private
{

class LineQueue
{
public:
    static constexpr int MaxLines = 60;
    static const char* const LostDataLine;

    // format() makes the line; it runs under the lock, and only for a line
    // that is kept.
    template <class Format> void push(Format&& format)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_closed)
            return;
        const int queued = _lines.size();
        if (queued < MaxLines)
            _lines.append(format());
        else if (queued == MaxLines)
            _lines.append(QString::fromLatin1(LostDataLine));
    }

    // Every queued line, oldest first; the queue starts again empty.
    QList<QString> take();
    // Drops what is queued and every line pushed later.
    void close();

private:
    // A std::mutex, which ThreadSanitizer follows (Qt's waits on futexes it does not).
    std::mutex _mutex; // guards _lines and _closed
    QList<QString> _lines;
    bool _closed = false;
};

} // namespace Private
} // namespace Bench
