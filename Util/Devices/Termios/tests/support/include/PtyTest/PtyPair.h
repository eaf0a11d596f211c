// A pseudo-terminal pair for serial-port tests: the code under test opens the
// slave's path as its serial device while the test plays the device on the
// master. The slave stays open here too, so the test sees the port's queue
// and settings; it starts with the terminal's default (cooked) settings.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <termios.h>

namespace PtyTest
{

class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& slavePath() const { return _slavePath; }

    // Sends bytes to the port.
    void send(const std::string& bytes);
    // Sends bytes to a port that is not reading and waits until they are in
    // its input queue.
    void queue(const std::string& bytes);
    // What the port wrote, waiting up to the limit for the first byte and
    // then taking what came without a pause.
    std::string receive(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Bytes in the port's input queue that nobody read yet.
    int waiting() const;
    // Waits until the port's input queue holds the count; false after the limit.
    bool waitUntilWaiting(int count, std::chrono::milliseconds limit = std::chrono::seconds(10));

    termios portSettings() const;
    // Sets the port up as another program left it.
    void setPortSettings(const termios& settings);
    // The port's output rate in bits per second, also for rates without a
    // termios constant.
    std::uint32_t portRate() const;
    // Stops or restarts the port's output, as a peer holding its handshake off.
    void holdOutput(bool hold);
    // Closes the device side: reads of the port fail from then on. Lets a
    // watchdog end a read that would wait for ever.
    void hangUp();

private:
    int _master = -1;
    int _slave = -1;
    std::string _slavePath;
};

} // namespace PtyTest
