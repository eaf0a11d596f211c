#include "RadioFake/FtdiPeer.h"

#include "Poco/DeviceIO/Timing.h"

#include <Poco/Exception.h>

namespace RadioFake
{

FtdiPeer::FtdiPeer(const FakeFtd2xx::FakeLibrary& library, const std::string& serialNumber,
                   std::shared_ptr<FakeController> controller)
    : _library(library), _serialNumber(serialNumber), _controller(std::move(controller))
{
    if (_controller->generation() != 1)
        throw Poco::InvalidArgumentException("an FTDI device plays a generation-1 controller");
    // The library holds this object's address until the destructor clears it, so the library must
    // outlive the peer.
    _library.setPeer(_serialNumber, &FtdiPeer::onWrite, this);
}

FtdiPeer::~FtdiPeer()
{
    _library.setPeer(_serialNumber, nullptr, nullptr);
}

void FtdiPeer::tick()
{
    std::string out;
    {
        // The lock covers the model only and is released before queueRead().
        std::lock_guard<std::mutex> lock(_mutex);
        out = _controller->tick(Poco::DeviceIO::Clock::now());
    }
    if (!out.empty())
        _library.queueRead(_serialNumber, out);
}

void FtdiPeer::onWrite(void* context, const char* bytes, unsigned long count)
{
    auto* self = static_cast<FtdiPeer*>(context);
    std::string out;
    {
        std::lock_guard<std::mutex> lock(self->_mutex);
        // One time serves both calls, so the answer and the frames after it belong to the same
        // instant.
        const Poco::Timestamp now = Poco::DeviceIO::Clock::now();
        out = self->_controller->feed(std::string(bytes, count), now);
        out += self->_controller->tick(now);
    }
    if (!out.empty())
        self->_library.queueRead(self->_serialNumber, out);
}

} // namespace RadioFake
