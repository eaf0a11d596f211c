#include "Hub/CheetahAdapter.h"

#include "Hub/CheetahLibrary.h"
#include "Hub/driver_status.h"
#include "SettingNumber.h"

#include <cstdlib>
#include <cstring>

namespace Hub
{
namespace
{

constexpr int kCheetahMaxDevices = 16;
constexpr std::uint16_t kCheetahPortInUse = 0x8000;

} // namespace

CheetahAdapter::CheetahAdapter() : _buffer(1 + kMaxTransfer) {}

CheetahAdapter::~CheetahAdapter()
{
    close();
}

bool CheetahAdapter::setConfig(const std::string& key, const std::string& value)
{
    if (key == "clock" || key == "speed" || key == "clock_speed")
    {
        parseSettingNumber(key, value, NumberForm::Decimal, _bitRate);
        return true;
    }
    if (key == "uid")
    {
        // Unique ids use all 32 bits.
        char* end = nullptr;
        const unsigned long long id = std::strtoull(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || value[0] == '-' || id > 0xFFFFFFFFull)
            driver_print_message(1, "Invalid value '%s' for the setting '%s'", value.c_str(),
                                 key.c_str());
        else
            _uniqueId = static_cast<std::uint32_t>(id);
        return true;
    }
    return false;
}

void CheetahAdapter::open()
{
    CheetahLibrary& ch = CheetahLibrary::instance();
    std::uint16_t ports[kCheetahMaxDevices] = {};
    std::uint32_t ids[kCheetahMaxDevices] = {};
    int count = ch.c_ch_find_devices_ext(kCheetahMaxDevices, ports, kCheetahMaxDevices, ids);
    if (count < 0)
    {
        driver_print_message(1, "Cheetah device cannot be found (error = %d '%s')", count,
                             ch.statusText(count));
        throw NotFoundExcept();
    }
    if (count == 0)
    {
        driver_print_message(1, "No Cheetah device connected");
        throw NotFoundExcept();
    }
    if (count > kCheetahMaxDevices)
        count = kCheetahMaxDevices;
    int chosen = 0;
    if (_uniqueId != 0)
    {
        chosen = -1;
        for (int i = 0; i < count && chosen < 0; ++i)
        {
            if (ids[i] == _uniqueId)
                chosen = i;
        }
        if (chosen < 0)
        {
            driver_print_message(1, "Cheetah device with UID %u not found", _uniqueId);
            throw NotFoundExcept();
        }
    }
    if (ports[chosen] & kCheetahPortInUse)
    {
        driver_print_message(1, "Cheetah device is not free");
        throw OpenExcept();
    }
    const int handle = ch.c_ch_open(ports[chosen]);
    if (handle <= 0)
    {
        driver_print_message(1, "Fail to open Cheetah device (error = %d '%s')", handle,
                             ch.statusText(handle));
        throw OpenExcept();
    }
    _handle = handle;

    int result = ch.c_ch_spi_configure(_handle, 1, 1, 0, 0);
    if (result != 0)
    {
        driver_print_message(1, "Fail to configure Cheetah device (error %d '%s')", result,
                             ch.statusText(result));
        throw OpenExcept();
    }
    driver_print_message(5, "Setting SPI speed to %d kHz for Cheetah device...", _bitRate);
    result = ch.c_ch_spi_bitrate(_handle, _bitRate);
    if (result != _bitRate)
    {
        driver_print_message(1, "Fail to set Cheetah device SPI clock speed @ %d (error %d '%s')",
                             _bitRate, result, ch.statusText(result));
        throw OpenExcept();
    }
    result = ch.c_ch_target_power(_handle, 1);
    if (result != 1)
    {
        driver_print_message(1, "Fail to enable target power from Cheetah device (error %d '%s')",
                             result, ch.statusText(result));
        throw OpenExcept();
    }
    ch.c_ch_sleep_ms(100);
}

void CheetahAdapter::close()
{
    if (_handle <= 0)
        return;
    CheetahLibrary& ch = CheetahLibrary::instance();
    int result = ch.c_ch_target_power(_handle, 0);
    if (result != 0)
        driver_print_message(1, "Fail to disable target power for Cheetah device (error %d '%s')",
                             result, ch.statusText(result));
    result = ch.c_ch_close(_handle);
    if (result != 1)
        driver_print_message(1, "Fail to close Cheetah device (error %d '%s')", result,
                             ch.statusText(result));
    _handle = 0;
}

bool CheetahAdapter::shift(int n)
{
    CheetahLibrary& ch = CheetahLibrary::instance();
    const auto failed = [&](const char* format, int result)
    {
        driver_print_message(1, format, result, ch.statusText(result));
        return false;
    };
    int result = ch.c_ch_spi_queue_clear(_handle);
    if (result != 0)
        return failed("ch_spi_queue_clear failed with error = %d '%s')", result);
    result = ch.c_ch_spi_queue_oe(_handle, 1);
    if (result != 0)
        return failed("ch_spi_queue_oe failed with error = %d '%s')", result);
    result = ch.c_ch_spi_queue_ss(_handle, 1);
    if (result != 0)
        return failed("ch_spi_queue_ss failed with error = %d '%s')", result);
    const auto pushed = [&](int count, int result)
    {
        if (result == count)
            return true;
        driver_print_message(1, "Cannot push %d bytes to Cheetah queue (error = %d '%s')", count,
                             result, ch.statusText(result));
        return false;
    };
    if (!pushed(1, ch.c_ch_spi_queue_byte(_handle, 1, _buffer[0])))
        return false;
    if (n >= 2 && !pushed(n - 1, ch.c_ch_spi_queue_array(_handle, n - 1, &_buffer[1])))
        return false;
    result = ch.c_ch_spi_queue_ss(_handle, 0);
    if (result != 0)
        return failed("ch_spi_queue_ss failed with error = %d '%s')", result);
    result = ch.c_ch_spi_queue_oe(_handle, 0);
    if (result != 0)
        return failed("ch_spi_queue_oe failed with error = %d '%s')", result);
    result = ch.c_ch_spi_batch_shift(_handle, n, _buffer.data());
    if (result != n)
    {
        driver_print_message(1, "Error shifting Cheetah queue. Returned %d (expected %d)", result,
                             n);
        return false;
    }
    return true;
}

void CheetahAdapter::readReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length)
{
    checkTransferLength("CheetahAdapter::readReg()", length, kMaxTransfer);
    _buffer[0] = static_cast<std::uint8_t>(reg | 0x80);
    std::memset(&_buffer[1], 0, length);
    if (!shift(static_cast<int>(length + 1)))
        throw TransportExcept();
    if (length != 0)
        std::memcpy(data, &_buffer[1], length);
}

void CheetahAdapter::writeReg(std::uint8_t reg, const std::uint8_t* data, std::uint32_t length)
{
    checkTransferLength("CheetahAdapter::writeReg()", length, kMaxTransfer);
    _buffer[0] = static_cast<std::uint8_t>(reg & 0x7F);
    if (length != 0)
        std::memcpy(&_buffer[1], data, length);
    if (!shift(static_cast<int>(length + 1)))
        throw TransportExcept();
}

} // namespace Hub
