#include "HubFake/FakeHostAdapter.h"

#include "Poco/DeviceIO/Timing.h"

namespace HubFake
{

FakeHostAdapter::FakeHostAdapter(std::shared_ptr<RegisterTarget> target, int busType,
                                 int maxReadSize, int maxWriteSize)
    : _target(std::move(target)), _busType(busType), _maxReadSize(maxReadSize),
      _maxWriteSize(maxWriteSize)
{
}

void FakeHostAdapter::setLimits(int maxReadSize, int maxWriteSize)
{
    _maxReadSize = maxReadSize;
    _maxWriteSize = maxWriteSize;
}

void FakeHostAdapter::readReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length)
{
    if (!_target->readRegisters(reg, data, length, Poco::DeviceIO::Clock::now()))
        throw TransportExcept();
    _transfers.push_back({false, reg, std::string(reinterpret_cast<const char*>(data), length)});
}

void FakeHostAdapter::writeReg(std::uint8_t reg, const std::uint8_t* data, std::uint32_t length)
{
    _transfers.push_back({true, reg, std::string(reinterpret_cast<const char*>(data), length)});
    if (!_target->writeRegisters(reg, data, length, Poco::DeviceIO::Clock::now()))
        throw TransportExcept();
}

} // namespace HubFake
