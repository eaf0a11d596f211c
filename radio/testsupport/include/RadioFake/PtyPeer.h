// The radio controller model on the device side of a pseudo-terminal: a
// thread answers what the program writes to the slave and sends the frames
// the model produces on its own. Time is Poco::DeviceIO::Clock's, so a test
// may run it on simulated time.
#pragma once

#include "RadioFake/FakeController.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace RadioFake
{

class PtyPeer
{
public:
    explicit PtyPeer(std::shared_ptr<FakeController> controller);
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    // The path a program opens as the controller's serial port.
    const std::string& slavePath() const { return _slavePath; }

    // Runs f on the model while the peer thread keeps off it.
    template <class F> auto withController(F f)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return f(*_controller);
    }

    // Called on the peer's thread right after each write to the terminal,
    // with the bytes written: a benchmark times the frames from there.
    using SendObserver = std::function<void(const std::string& bytes)>;
    void observeSends(SendObserver observer)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _sendObserver = std::move(observer);
    }

    void stop();

private:
    void run();
    void send(const std::string& bytes);

    std::shared_ptr<FakeController> _controller;
    std::mutex _mutex; // guards the model and _sendObserver
    SendObserver _sendObserver;
    int _master = -1;
    int _slave = -1;
    std::string _slavePath;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

} // namespace RadioFake
