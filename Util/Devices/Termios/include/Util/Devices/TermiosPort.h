// One serial device held exclusively through POSIX termios: opening with the
// exclusive mode and a lock, the line settings, reads and writes that wait
// with poll() up to a deadline, and purging. Failures raise PortError with the
// system's error number. Not thread-safe: callers serialise reads and writes.
#pragma once

#include "Util/Devices/LineSettings.h"
#include "Util/Devices/PortError.h"
#include "Util/Devices/ReadLimits.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace Util
{
namespace Devices
{

class TermiosPort
{
public:
    enum class Queue
    {
        Input,
        Both
    };

    TermiosPort() = default;
    ~TermiosPort();
    TermiosPort(const TermiosPort&) = delete;
    TermiosPort& operator=(const TermiosPort&) = delete;

    // A port held by another opener fails with EBUSY.
    void open(const std::string& path);
    void close();
    bool isOpen() const { return _descriptor >= 0; }

    // Raw mode with the given settings; a setting the port does not take
    // fails with ApplySettings.
    void applySettings(const LineSettings& settings);

    // Up to length bytes, as the limits allow; 0 when none came.
    std::size_t read(char* buffer, std::size_t length, const ReadLimits& limits);
    // Waits at most limit (zero: no limit) for the port to take the bytes;
    // returns how many it took.
    std::size_t write(const char* data, std::size_t length, std::chrono::milliseconds limit);
    // Drops what is waiting in the queue.
    void purge(Queue queue);

private:
    void requireOpen(PortError::Step step) const;
    // Waits for the events until the deadline; false when it passed first.
    bool waitFor(short events, std::chrono::steady_clock::time_point deadline,
                 PortError::Step step) const;

    int _descriptor = -1;
};

} // namespace Devices
} // namespace Util
