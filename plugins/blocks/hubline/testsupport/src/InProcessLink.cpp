/*
 * Carries bytes between the driver's callbacks and the model through one inbound string. write()
 * hands the bytes to the model and appends its reply there; read() first adds what the model sends
 * on a tick, then takes from the front. Both find their object through the user pointer, so the
 * driver must be given this link's address as user.
 */
#include "HublineFake/InProcessLink.h"

#include "Poco/DeviceIO/Timing.h"

#include <algorithm>
#include <cstring>

namespace HublineFake
{

InProcessLink::InProcessLink(RadioFake::DeviceModel& model, std::uint32_t txCapacity)
    : _model(model), _rx(256), _tx(txCapacity)
{
}

DeviceHubline_link InProcessLink::getLink()
{
    DeviceHubline_link link;
    link.read = &InProcessLink::read;
    // The buffers keep the size set in the constructor, so these pointers hold as long as this
    // object lives.
    link.rxBuffer = _rx.data();
    link.rxCapacity = static_cast<uint32_t>(_rx.size());
    link.write = &InProcessLink::write;
    link.txBuffer = _tx.data();
    link.txCapacity = static_cast<uint32_t>(_tx.size());
    return link;
}

int32_t InProcessLink::read(uint8_t* buffer, uint32_t capacity, void* user)
{
    auto* self = static_cast<InProcessLink*>(user);
    // Leaves before the tick, so waiting bytes and the model's events are still there once reads
    // work again.
    if (self->_readFailure)
        return -1;
    self->_inbound += self->_model.tick(Poco::DeviceIO::Clock::now());
    const std::size_t count = std::min<std::size_t>(capacity, self->_inbound.size());
    std::memcpy(buffer, self->_inbound.data(), count);
    // What did not fit stays for the next read: 300 bytes waiting and a capacity of 256 leave 44.
    self->_inbound.erase(0, count);
    return static_cast<int32_t>(count);
}

void InProcessLink::write(const uint8_t* buffer, uint32_t length, void* user)
{
    auto* self = static_cast<InProcessLink*>(user);
    const std::string bytes(reinterpret_cast<const char*>(buffer), length);
    self->_writes.push_back(bytes);
    self->_inbound += self->_model.feed(bytes, Poco::DeviceIO::Clock::now());
}

} // namespace HublineFake
