// A device model (radio controller, Bluetooth pod, data logger) on the
// device side of a pseudo-terminal: a
// thread answers what the program writes to the slave and sends the frames
// the model produces on its own; the model hears the line rate the program
// set before each feed. Time is Poco::DeviceIO::Clock's, so a test
// may run it on simulated time.
#pragma once

#include "RadioFake/DeviceModel.h"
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
    explicit PtyPeer(std::shared_ptr<DeviceModel> model);
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    // The path a program opens as the controller's serial port.
    const std::string& slavePath() const { return _slavePath; }

    // Runs f on the model, of the type M it was made with, while the peer
    // thread keeps off it; std::bad_cast for another type.
    template <class M, class F> auto withModel(F f)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return f(dynamic_cast<M&>(*_model));
    }
    template <class F> auto withController(F f) { return withModel<FakeController>(f); }

    // Called on the peer's thread right after each write to the terminal,
    // with the bytes written: a benchmark times the frames from there.
    using SendObserver = std::function<void(const std::string& bytes)>;
    void observeSends(SendObserver observer)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _sendObserver = std::move(observer);
    }

    // Stops the thread; the terminal stays open.
    void stop();
    // Stops the thread and closes the device side, as a device that went
    // away: the program's reads and writes on the port then fail.
    void hangUp();

    // Bytes the peer sent that the program has not read yet.
    int waitingAtPort() const;

private:
    void run();
    void send(const std::string& bytes);

    std::shared_ptr<DeviceModel> _model;
    std::mutex _mutex; // guards the model and _sendObserver
    SendObserver _sendObserver;
    int _master = -1;
    int _slave = -1;
    std::string _slavePath;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

} // namespace RadioFake
