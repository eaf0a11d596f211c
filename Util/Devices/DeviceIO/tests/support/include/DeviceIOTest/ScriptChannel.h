// A byte channel that plays a scripted device in process: the test queues the
// bytes the device sends and reads back what was written. Its time-out takes
// no time: a read returns what is queued, 0 at once when nothing is.
#pragma once

#include "Poco/DeviceIO/Channel.h"

#include <limits>
#include <string>

namespace DeviceIOTest
{

class ScriptChannel : public Poco::DeviceIO::Channel
{
public:
    ScriptChannel();

    // Bytes the device sends next, after those still queued.
    void queue(const std::string& bytes);
    // What the device did not send yet.
    const std::string& unread() const { return _incoming; }
    // Everything written so far; taking it empties the record.
    std::string takeWritten();
    // Later writes take at most this many bytes, as a port that stalls.
    void limitWrites(int bytes) { _writeLimit = bytes; }
    int readCalls() const { return _readCalls; }

    void open() override {}
    void close() override {}
    // Not played: the radio protocol reads frames, not messages.
    int readAvailable(char*& buffer) override;
    int read(char* buffer, int length) override;
    int write(const char* buffer, int length) override;

protected:
    ~ScriptChannel() override;

private:
    std::string _incoming;
    std::string _written;
    int _writeLimit = std::numeric_limits<int>::max();
    int _readCalls = 0;
};

} // namespace DeviceIOTest
