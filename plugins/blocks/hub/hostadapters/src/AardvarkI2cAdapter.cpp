#include "Hub/AardvarkI2cAdapter.h"

#include "Hub/AardvarkLibrary.h"
#include "Hub/driver_status.h"
#include "SettingNumber.h"

#include <cstring>

namespace Hub
{
namespace
{

constexpr int kAardvarkGpioI2c = 2;
constexpr int kAardvarkConfigError = -10;
constexpr std::uint8_t kAardvarkBothLines = 3;
constexpr std::uint8_t kAardvarkGpioLines = 0x30;
constexpr std::uint16_t kAardvarkPortInUse = 0x8000;

} // namespace

AardvarkI2cAdapter::~AardvarkI2cAdapter()
{
    close();
}

bool AardvarkI2cAdapter::setConfig(const std::string& key, const std::string& value)
{
    if (key == "clock" || key == "speed" || key == "clock_speed")
        parseSettingNumber(key, value, NumberForm::Decimal, _bitRate);
    else if (key == "addr")
        parseSettingNumber(key, value, NumberForm::Prefixed, _slaveAddress);
    else if (key == "slavemode")
        parseSettingNumber(key, value, NumberForm::Prefixed, _slaveMode);
    return false;
}

void AardvarkI2cAdapter::open()
{
    AardvarkLibrary& aa = AardvarkLibrary::instance();
    std::uint16_t port = 0;
    const int count = aa.c_aa_find_devices(1, &port);
    if (count < 0)
    {
        driver_print_message(1, "Aardvark device cannot be found (error = %d '%s')", count,
                             aa.statusText(count));
        throw NotFoundExcept();
    }
    if (count == 0)
    {
        driver_print_message(1, "No Aardvark device connected");
        throw NotFoundExcept();
    }
    if (count > 1)
    {
        driver_print_message(1, "More than one Aardvark device connected (%d)", count);
        throw NotFoundExcept();
    }
    if (port & kAardvarkPortInUse)
    {
        driver_print_message(1, "Connected Aardvark device is not free");
        throw OpenExcept();
    }
    const int handle = aa.c_aa_open(port);
    if (handle <= 0)
    {
        driver_print_message(1, "Fail to open Aardvark device (error = %d '%s')", handle,
                             aa.statusText(handle));
        throw OpenExcept();
    }
    _handle = handle;
    configure();
}

void AardvarkI2cAdapter::configure()
{
    AardvarkLibrary& aa = AardvarkLibrary::instance();
    int result = aa.c_aa_configure(_handle, kAardvarkGpioI2c);
    if (result == kAardvarkConfigError)
    {
        driver_print_message(1, "Fail to configure Aardvark device (error %d '%s')", result,
                             aa.statusText(result));
        throw Except();
    }
    result = aa.c_aa_i2c_bitrate(_handle, _bitRate);
    if (result != _bitRate)
    {
        driver_print_message(1, "Fail to set  Aardvark device I2C clock speed @ %d (error %d '%s')",
                             _bitRate, result, aa.statusText(result));
        throw Except();
    }
    if (_slaveMode != 0)
    {
        static const std::uint8_t letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        aa.c_aa_target_power(_handle, 0);
        aa.c_aa_i2c_slave_set_response(_handle, 26, letters);
        aa.c_aa_i2c_slave_enable(_handle, static_cast<std::uint8_t>(_slaveAddress), 0, 0);
        return;
    }
    const auto step = [&](int got, int expected, const char* format)
    {
        if (got != expected)
        {
            driver_print_message(1, format, got, aa.statusText(got));
            throw Except();
        }
    };
    step(aa.c_aa_i2c_pullup(_handle, kAardvarkBothLines), kAardvarkBothLines,
         "Fail to enable I2C pull for Aardvark device (error %d '%s')");
    step(aa.c_aa_target_power(_handle, kAardvarkBothLines), kAardvarkBothLines,
         "Fail to enable target power (error %d '%s')");
    step(aa.c_aa_gpio_direction(_handle, kAardvarkGpioLines), 0,
         "Fail to configure gpio for Aardvark device (error %d '%s')");
    step(aa.c_aa_gpio_set(_handle, kAardvarkGpioLines), 0,
         "Fail to set gpio for Aardvark device (error %d '%s')");
    aa.c_aa_sleep_ms(100);
}

void AardvarkI2cAdapter::close()
{
    if (_handle <= 0)
        return;
    AardvarkLibrary& aa = AardvarkLibrary::instance();
    int result = aa.c_aa_gpio_set(_handle, 0);
    if (result != 0)
        driver_print_message(1, "Fail to set gpio for Aardvark device (error %d '%s')", result,
                             aa.statusText(result));
    result = aa.c_aa_gpio_direction(_handle, 0);
    if (result != 0)
        driver_print_message(1, "Fail to configure gpio for Aardvark device (error %d '%s')",
                             result, aa.statusText(result));
    result = aa.c_aa_target_power(_handle, 0);
    if (result != 0)
        driver_print_message(1, "Fail to disable target power for Aardvark device (error %d '%s')",
                             result, aa.statusText(result));
    result = aa.c_aa_close(_handle);
    if (result != 1)
        driver_print_message(1, "Fail to close Aardvark device (error %d '%s')", result,
                             aa.statusText(result));
    _handle = 0;
}

bool AardvarkI2cAdapter::transfer(const std::uint8_t* out, std::uint16_t outCount, std::uint8_t* in,
                                  std::uint16_t inCount)
{
    AardvarkLibrary& aa = AardvarkLibrary::instance();
    const auto address = static_cast<std::uint16_t>(_slaveAddress);
    std::uint16_t written = 0;
    std::uint16_t read = 0;
    int status = 0;
    if (outCount != 0 && inCount != 0)
        status = aa.c_aa_i2c_write_read(_handle, address, 0, outCount, out, &written, inCount, in,
                                        &read);
    else if (outCount != 0)
        status = aa.c_aa_i2c_write_ext(_handle, address, 0, outCount, out, &written);
    else if (inCount != 0)
        status = aa.c_aa_i2c_read_ext(_handle, address, 0, inCount, in, &read);
    // A short transfer with a status of 0 would hand on bytes never read.
    if (status == 0 && written == outCount && read == inCount)
        return true;
    driver_print_message(1, "Fail to perform I2C request (error = %d):", status);
    if (written < outCount)
        driver_print_message(1, "Wrote %d byte(s) instead of %d", written, outCount);
    if (read < inCount)
        driver_print_message(1, "Read %d byte(s) instead of %d", read, inCount);
    return false;
}

void AardvarkI2cAdapter::readReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length)
{
    checkTransferLength("AardvarkI2cAdapter::readReg()", length, kMaxTransfer);
    if (_slaveMode != 0)
    {
        if (length == 0)
            return;
        AardvarkLibrary& aa = AardvarkLibrary::instance();
        if (aa.c_aa_async_poll(_handle, 0) == 0)
        {
            data[0] = 0;
            return;
        }
        std::uint8_t master = 0;
        const int got = aa.c_aa_i2c_slave_read(_handle, &master,
                                               static_cast<std::uint16_t>(length - 1), data + 1);
        data[0] = static_cast<std::uint8_t>(got & 0xFF);
        return;
    }
    if (!transfer(&reg, 1, data, static_cast<std::uint16_t>(length)))
        throw TransportExcept();
}

void AardvarkI2cAdapter::writeReg(std::uint8_t reg, const std::uint8_t* data, std::uint32_t length)
{
    checkTransferLength("AardvarkI2cAdapter::writeReg()", length, kMaxTransfer);
    _request[0] = reg;
    if (length != 0)
        std::memcpy(&_request[1], data, length);
    if (!transfer(_request.data(), static_cast<std::uint16_t>(length + 1), nullptr, 0))
        throw TransportExcept();
}

} // namespace Hub
