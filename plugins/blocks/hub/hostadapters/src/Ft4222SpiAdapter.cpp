#include "Hub/Ft4222SpiAdapter.h"

#include "Hub/Ft4222Driver.h"
#include "Hub/driver_status.h"
#include "Poco/DeviceIO/Ftd2xx/Ftd2xxDriver.h"
#include "SettingNumber.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

using Poco::DeviceIO::Ftd2xx::DeviceListInfoNode;
using Poco::DeviceIO::Ftd2xx::Ftd2xxDriver;

namespace Hub
{

struct Ft4222SpiAdapter::State
{
    void* interfaceA = nullptr;
    void* interfaceB = nullptr;
    std::vector<DeviceListInfoNode> devices;
    int transferLimit = 0;
    std::array<std::uint8_t, kTransferBuffer> out{};
    std::array<std::uint8_t, kTransferBuffer> in{};
};

namespace
{

constexpr unsigned long kFt4222OpenByLocation = 4;
constexpr int kSystemClock60MHz = 0;
constexpr int kSystemClocksKHz[] = {60000, 24000, 48000, 80000};
constexpr int kDefaultSpiKHz = 4000;

const DeviceListInfoNode* ft4222Described(const std::vector<DeviceListInfoNode>& devices,
                                          const char* description)
{
    for (const DeviceListInfoNode& device : devices)
    {
        if (std::strncmp(device.description, description, sizeof device.description) == 0)
            return &device;
    }
    return nullptr;
}

void* ft4222OpenByLocation(Ftd2xxDriver& ftdi, const DeviceListInfoNode& device)
{
    void* handle = nullptr;
    const unsigned long status =
        ftdi.FT_OpenEx(reinterpret_cast<void*>(static_cast<std::uintptr_t>(device.locationId)),
                       kFt4222OpenByLocation, &handle);
    return status == 0 ? handle : nullptr;
}

// A failed set-up step: the line, and OpenExcept for open() to release.
[[noreturn]] void ft4222SetupFailed(const char* line)
{
    driver_print_message(1, "%s", line);
    throw HostAdapter::OpenExcept();
}

} // namespace

int ft4222ClockDivider(int requestedKHz, int systemClockCode)
{
    const int systemKHz = kSystemClocksKHz[systemClockCode & 3];
    if (requestedKHz == 0)
        requestedKHz = kDefaultSpiKHz;
    driver_print_message(5, "FT4222: system clock is: %d kHz", systemKHz);
    driver_print_message(5, "FT4222: requested SPI clock is: %d kHz", requestedKHz);
    const int quotient = requestedKHz > 0 ? systemKHz / requestedKHz : 0;
    int code = 0;
    while (code < 9 && (1 << code) < quotient)
        ++code;
    const int divider = 1 << code;
    driver_print_message(4, "FT4222: set SPI clock divider to %d (%d kHz)", divider,
                         systemKHz / divider);
    return code;
}

std::string ft4222DeviceFlagsText(std::uint32_t flags)
{
    return std::string(flags & 1 ? "DEVICE_OPEN" : "DEVICE_CLOSED") + ", " +
           (flags & 2 ? "High-speed USB" : "Full-speed USB");
}

Ft4222SpiAdapter::Ft4222SpiAdapter() : _state(std::make_unique<State>()) {}

Ft4222SpiAdapter::~Ft4222SpiAdapter()
{
    close();
}

bool Ft4222SpiAdapter::setConfig(const std::string& key, const std::string& value)
{
    if (key != "clock" && key != "speed")
        return false;
    parseSettingNumber(key, value, NumberForm::Decimal, _clock);
    return true;
}

int Ft4222SpiAdapter::getMaxReadSize()
{
    return _state->transferLimit;
}

void Ft4222SpiAdapter::open()
{
    if (!Ftd2xxDriver::isAvailable())
    {
        driver_print_message(1, "FT4222: Cannot load Ftd2xx module (library not available)");
        throw NotFoundExcept();
    }
    Ftd2xxDriver& ftdi = *Ftd2xxDriver::instance();
    unsigned long count = 0;
    const unsigned long listed = ftdi.FT_CreateDeviceInfoList(&count);
    if (listed != 0)
    {
        driver_print_message(1, "FT4222: Cannot create device list (error code %d)",
                             static_cast<int>(listed));
        throw NotFoundExcept();
    }
    State& state = *_state;
    state.devices.clear();
    for (unsigned long index = 0; index < count; ++index)
    {
        DeviceListInfoNode node{};
        unsigned long flags = 0, type = 0, id = 0, locationId = 0;
        void* handle = nullptr;
        if (ftdi.FT_GetDeviceInfoDetail(index, &flags, &type, &id, &locationId, node.serialNumber,
                                        node.description, &handle) != 0)
            continue;
        node.serialNumber[sizeof node.serialNumber - 1] = '\0';
        node.description[sizeof node.description - 1] = '\0';
        node.flags = static_cast<std::uint32_t>(flags);
        node.type = static_cast<std::uint32_t>(type);
        node.id = static_cast<std::uint32_t>(id);
        node.locationId = static_cast<std::uint32_t>(locationId);
        node.handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
        driver_print_message(5,
                             "FT4222 detected device [%d]:\n   Flags= 0x%x (%s)\n   Type= 0x%x\n"
                             "   ID= 0x%x\n   LocId= 0x%x\n   SerialNumber= %s\n"
                             "   Description= %s\n   ftHandle= 0x%x",
                             static_cast<int>(index), node.flags,
                             ft4222DeviceFlagsText(node.flags).c_str(), node.type, node.id,
                             node.locationId, node.serialNumber, node.description, node.handle);
        const std::string description = node.description;
        if (description == "FT4222" || description == "FT4222 A" || description == "FT4222 B")
            state.devices.push_back(node);
    }
    const DeviceListInfoNode* a = ft4222Described(state.devices, "FT4222 A");
    if (!a)
    {
        driver_print_message(1, "FT4222: No device found!");
        throw NotFoundExcept();
    }
    try
    {
        state.interfaceA = ft4222OpenByLocation(ftdi, *a);
        if (!state.interfaceA)
            ft4222SetupFailed("FT4222: Fail to open 'FT4222 A' interface!");
        if (const DeviceListInfoNode* b = ft4222Described(state.devices, "FT4222 B"))
        {
            state.interfaceB = ft4222OpenByLocation(ftdi, *b);
            if (!state.interfaceB)
                ft4222SetupFailed("FT4222: Fail to open 'FT4222 B' interface!");
            // GPIO0 to GPIO2 inputs, GPIO3 output.
            static const int directions[4] = {1, 1, 1, 0};
            if (Ft4222Driver::instance()->FT4222_GPIO_Init(state.interfaceB, directions) != 0)
                ft4222SetupFailed("FT4222: Fail to configure GPIO");
        }
        Ft4222Driver& ft = *Ft4222Driver::instance();
        if (ft.FT4222_SetClock(state.interfaceA, kSystemClock60MHz) != 0)
            ft4222SetupFailed("FT4222: Fail to set system clock!");
        int clock = -1;
        if (ft.FT4222_GetClock(state.interfaceA, &clock) != 0)
            ft4222SetupFailed("FT4222: Fail to retrieve system clock!");
        if (clock != kSystemClock60MHz)
        {
            driver_print_message(5, "FT4222: unexpected system clock value: %d (!= %d)", clock,
                                 kSystemClock60MHz);
            throw OpenExcept();
        }
        const int divider = ft4222ClockDivider(_clock, kSystemClock60MHz);
        if (ft.FT4222_SPIMaster_Init(state.interfaceA, 1, divider, 1, 1, 1) != 0)
            ft4222SetupFailed("FT4222: Fail to configure device!");
        std::uint16_t maxSize = 0;
        if (ft.FT4222_GetMaxTransferSize(state.interfaceA, &maxSize) != 0)
            ft4222SetupFailed("FT4222: Fail to retrieve max transfer size value!");
        int size = maxSize;
        driver_print_message(4, "FT4222: Max transfer size is: %d (-1)", size);
        if (size > kTransferBuffer)
        {
            size = kTransferBuffer;
            driver_print_message(
                2, "FT4222: HW max transfer size is above SW limit. %d (-1) will be used instead.",
                size);
        }
        state.transferLimit = size - 1;
    }
    catch (const OpenExcept&)
    {
        release();
        throw;
    }
}

void Ft4222SpiAdapter::release()
{
    State& state = *_state;
    if (!state.interfaceA && !state.interfaceB)
        return;
    // Without the FT4222 library interface A cannot be uninitialised, but it
    // is still closed through the FTDI library, which opened it.
    if (state.interfaceA)
    {
        try
        {
            Ft4222Driver::instance()->FT4222_UnInitialize(state.interfaceA);
        }
        catch (const std::exception& e)
        {
            driver_print_message(1, "FT4222: Cannot uninitialise 'FT4222 A' interface (%s)",
                                 e.what());
        }
    }
    Ftd2xxDriver& ftdi = *Ftd2xxDriver::instance();
    if (state.interfaceA)
        ftdi.FT_Close(state.interfaceA);
    if (state.interfaceB)
        ftdi.FT_Close(state.interfaceB);
    state.interfaceA = nullptr;
    state.interfaceB = nullptr;
}

void Ft4222SpiAdapter::close()
{
    release();
}

void Ft4222SpiAdapter::readReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length)
{
    // Also refuses every transfer before a successful open (limit 0).
    checkTransferLength("FT4222: read_reg()", length, _state->transferLimit);
    State& state = *_state;
    const auto count = static_cast<std::uint16_t>(length + 1);
    state.out[0] = static_cast<std::uint8_t>(reg | 0x80);
    std::memset(&state.out[1], 0, length);
    std::uint16_t transferred = 0;
    const int status = Ft4222Driver::instance()->FT4222_SPIMaster_SingleReadWrite(
        state.interfaceA, state.in.data(), state.out.data(), count, &transferred, 1);
    if (status != 0 || transferred != count)
    {
        driver_print_message(1,
                             "FT4222: read_reg() = %d - fail to read %d bytes from reg %x "
                             "(transferred: %d/%d)",
                             status, static_cast<int>(length), reg, transferred, count);
        throw TransportExcept();
    }
    std::memcpy(data, &state.in[1], length);
}

void Ft4222SpiAdapter::writeReg(std::uint8_t reg, const std::uint8_t* data, std::uint32_t length)
{
    checkTransferLength("FT4222: write_reg()", length, _state->transferLimit);
    State& state = *_state;
    const auto count = static_cast<std::uint16_t>(length + 1);
    state.out[0] = static_cast<std::uint8_t>(reg & 0x7F);
    if (length != 0)
        std::memcpy(&state.out[1], data, length);
    std::uint16_t transferred = 0;
    const int status = Ft4222Driver::instance()->FT4222_SPIMaster_SingleWrite(
        state.interfaceA, state.out.data(), count, &transferred, 1);
    if (status != 0 || transferred != count)
    {
        driver_print_message(1,
                             "FT4222: write_reg() = %d - fail to write %d bytes to reg %x "
                             "(transferred: %d/%d)",
                             status, static_cast<int>(length), reg, transferred, count);
        throw TransportExcept();
    }
}

} // namespace Hub
