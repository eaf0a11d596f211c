#include "Hub/UartSpiBridgeAdapter.h"

#include "UartSpiBridgeAdapterImpl.h"

#include "Util/Devices/DevicePath.h"

namespace Hub
{

UartSpiBridgeAdapter::UartSpiBridgeAdapter() : _impl(std::make_unique<UartSpiBridgeAdapterImpl>())
{
}

UartSpiBridgeAdapter::~UartSpiBridgeAdapter() = default;

void UartSpiBridgeAdapter::open()
{
    _impl->open(_port, _firmwareVersion, _maxReadSize, _maxWriteSize);
}

void UartSpiBridgeAdapter::close()
{
    _impl->close();
}

void UartSpiBridgeAdapter::readReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length)
{
    if (!_impl->doReadReg(reg, data, length))
        throw TransportExcept();
}

void UartSpiBridgeAdapter::writeReg(std::uint8_t reg, const std::uint8_t* data,
                                    std::uint32_t length)
{
    if (!_impl->doWriteReg(reg, data, length))
        throw TransportExcept();
}

bool UartSpiBridgeAdapter::setConfig(const std::string& key, const std::string& value)
{
    if (key != "port")
        return false;
    setPort(value);
    return true;
}

void UartSpiBridgeAdapter::setPort(const std::string& port)
{
    _port = port.empty() ? port : Util::Devices::devicePath(port);
}

} // namespace Hub
