// The radio controller model behind a device of the stand-in FTDI library:
// every write the driver makes reaches the model, whose answer the device
// then sends. Set the library's devices up first: configure() forgets it.
#pragma once

#include "RadioFake/FakeController.h"

#include "FakeFtd2xx/FakeLibrary.h"

#include <memory>
#include <mutex>
#include <string>

namespace RadioFake
{

class FtdiPeer
{
public:
    FtdiPeer(const FakeFtd2xx::FakeLibrary& library, const std::string& serialNumber,
             std::shared_ptr<FakeController> controller);
    ~FtdiPeer();
    FtdiPeer(const FtdiPeer&) = delete;
    // Sends what the controller sends on its own by now (data frames): the
    // stand-in device answers only writes, so a streaming test calls this.
    void tick();

    FtdiPeer& operator=(const FtdiPeer&) = delete;

private:
    static void onWrite(void* context, const char* bytes, unsigned long count);

    const FakeFtd2xx::FakeLibrary& _library;
    std::string _serialNumber;
    std::shared_ptr<FakeController> _controller;
    std::mutex _mutex; // the driver may write from another thread than the test's
};

} // namespace RadioFake
