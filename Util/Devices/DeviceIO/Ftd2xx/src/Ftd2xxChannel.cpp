/*
 * Turns channel calls into calls on the device library, using the one handle that open() obtains
 * and close() clears. Construction opens the device, and open() ends by sending the configuration,
 * so a constructed channel is ready for read() and write(). Most statuses pass through check(),
 * which stores them and throws on a non-zero one; close() and write() store theirs directly
 * because they treat the result differently.
 */
#include "Poco/DeviceIO/Ftd2xx/Ftd2xxChannel.h"

#include "Poco/DeviceIO/Ftd2xx/Ftd2xxDriver.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Poco
{
namespace DeviceIO
{
namespace Ftd2xx
{
namespace
{

constexpr unsigned long kOpenBySerialNumber = 1;
constexpr unsigned long kPurgeReceiveAndTransmit = 3;
constexpr unsigned long kOutTransferSize = 4096;

// The library's time-outs are 32 bits wide: -1 (none) travels as their largest value.
unsigned long deviceTimeout(int timeout)
{
    // Where unsigned long has 64 bits, converting -1 directly would set all 64; going through 32
    // bits gives 4294967295.
    return static_cast<std::uint32_t>(timeout);
}

} // namespace

// The true makes _config take a reference of its own, beside the caller's.
Ftd2xxChannel::Ftd2xxChannel(Ftd2xxConfig* config) : Channel(config, ""), _config(config, true)
{
    open();
}

Ftd2xxChannel::~Ftd2xxChannel()
{
    if (!_handle)
        return;
    // A destructor cannot report; the driver exists since the device was opened through it.
    Ftd2xxDriver::instance()->FT_Close(_handle);
}

void Ftd2xxChannel::open()
{
    Ftd2xxDriver& driver = *Ftd2xxDriver::instance();
    std::string serialNumber = requireConfig().name();
    void* handle = nullptr;
    check(driver.FT_OpenEx(&serialNumber[0], kOpenBySerialNumber, &handle));
    // Stored only after the check, so a failed open does not touch _handle.
    _handle = handle;
    applyConfig();
}

void Ftd2xxChannel::close()
{
    Ftd2xxDriver& driver = *Ftd2xxDriver::instance();
    _status = driver.FT_Close(_handle);
    // Cleared even when the library reports a failure, so the destructor does not close the same
    // handle again.
    _handle = nullptr;
}

void Ftd2xxChannel::applyConfig()
{
    Ftd2xxDriver& driver = *Ftd2xxDriver::instance();
    const Ftd2xxConfig& config = requireConfig();
    const unsigned long timeout = deviceTimeout(config.timeout());
    check(driver.FT_SetBaudRate(_handle, config.baudRate()));
    // The library takes stop bits before parity, the reverse of the order in Ftd2xxConfig's
    // constructor. Both are unsigned char, so the compiler would not notice a swap.
    check(driver.FT_SetDataCharacteristics(_handle, config.wordLength(), config.stopBits(),
                                           config.parity()));
    check(driver.FT_SetTimeouts(_handle, timeout, timeout));
    check(driver.FT_SetFlowControl(_handle, config.flowControl(), config.xonChar(),
                                   config.xoffChar()));
    check(driver.FT_Purge(_handle, kPurgeReceiveAndTransmit));
    check(driver.FT_SetLatencyTimer(_handle, config.latencyTimer()));
    check(driver.FT_SetUSBParameters(_handle, config.inTransferSize(), kOutTransferSize));
}

int Ftd2xxChannel::readAvailable(char*& /*buffer*/)
{
    throw Poco::InvalidAccessException();
}

int Ftd2xxChannel::read(char* buffer, int length)
{
    Ftd2xxDriver& driver = *Ftd2xxDriver::instance();
    if (length <= 0)
        return 0;
    // Whatever part of the buffer the device does not fill reads as zero.
    std::memset(buffer, 0, static_cast<std::size_t>(length));
    unsigned long count = 0;
    const unsigned long wanted = static_cast<unsigned long>(length);
    // Asks again for the remainder after a short read. With length 10, reads of 6 and 4 bytes
    // return 10, while 6 and then 0 return 6.
    while (count < wanted)
    {
        unsigned long got = 0;
        check(driver.FT_Read(_handle, buffer + count, wanted - count, &got));
        if (got == 0)
            break;
        // Keeps count from passing wanted, which would make the next subtraction wrap round.
        poco_assert_msg(got <= wanted - count, "read <= length - readCount");
        count += got;
    }
    return static_cast<int>(count);
}

int Ftd2xxChannel::write(const char* buffer, int length)
{
    Ftd2xxDriver& driver = *Ftd2xxDriver::instance();
    const unsigned long wanted = length > 0 ? static_cast<unsigned long>(length) : 0;
    // The library's signature takes a writable buffer it never writes.
    unsigned long written = 0;
    _status = driver.FT_Write(_handle, const_cast<char*>(buffer), wanted, &written);
    // Tested before check(), as a zero status with nothing written has its own message. A length
    // of 0 or less asks for no bytes and so ends here too when the library reports success.
    if (_status == 0 && written == 0)
        throw Poco::IOException("Error writing to " + requireConfig().name());
    check(_status);
    // A partial write, such as 3 of 5 bytes, is an error although the status is 0.
    if (written != wanted)
        throw Poco::IOException("Unable to communicate with device", requireConfig().name());
    return static_cast<int>(written);
}

Ftd2xxConfig& Ftd2xxChannel::requireConfig()
{
    if (!_config)
        throw Poco::NullPointerException();
    return *_config;
}

void Ftd2xxChannel::check(unsigned long status)
{
    // Stored before the throw, so a caller that catches the exception can still read the code from
    // status().
    _status = status;
    if (status != 0)
        throw Poco::IOException("Unable to communicate with device", requireConfig().name());
}

} // namespace Ftd2xx
} // namespace DeviceIO
} // namespace Poco
