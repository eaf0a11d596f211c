// The exports of the Aardvark I2C adapter's library ("aardvark.so", or what
// QB_AARDVARK_LIBRARY names), API 5.10. Every call returns a negative status
// while the library cannot be had. One per plug-in module.
#pragma once

#include "Hub/VendorBinding.h"

#include <cstdint>

namespace Hub
{

struct AardvarkLibrary
{
    static AardvarkLibrary& instance();

    VendorBinding binding;
    // Room for room port numbers; returns how many devices there are.
    VendorExport<int(int room, std::uint16_t* ports)> c_aa_find_devices{binding,
                                                                        "c_aa_find_devices"};
    VendorExport<int(std::uint16_t port)> c_aa_open{binding, "c_aa_open"};
    VendorExport<int(int handle)> c_aa_close{binding, "c_aa_close"};
    VendorExport<int(int handle, int mode)> c_aa_configure{binding, "c_aa_configure"};
    VendorExport<int(int handle, int kHz)> c_aa_i2c_bitrate{binding, "c_aa_i2c_bitrate"};
    VendorExport<int(int handle, std::uint8_t mask)> c_aa_i2c_pullup{binding, "c_aa_i2c_pullup"};
    VendorExport<int(int handle, std::uint8_t mask)> c_aa_target_power{binding,
                                                                       "c_aa_target_power"};
    VendorExport<int(int handle, std::uint8_t mask)> c_aa_gpio_direction{binding,
                                                                         "c_aa_gpio_direction"};
    VendorExport<int(int handle, std::uint8_t value)> c_aa_gpio_set{binding, "c_aa_gpio_set"};
    VendorExport<int(std::uint32_t milliseconds)> c_aa_sleep_ms{binding, "c_aa_sleep_ms"};
    VendorExport<int(int handle, std::uint16_t address, std::uint16_t flags, std::uint16_t outCount,
                     const std::uint8_t* out, std::uint16_t* written, std::uint16_t inCount,
                     std::uint8_t* in, std::uint16_t* read)>
        c_aa_i2c_write_read{binding, "c_aa_i2c_write_read"};
    VendorExport<int(int handle, std::uint16_t address, std::uint16_t flags, std::uint16_t count,
                     const std::uint8_t* data, std::uint16_t* written)>
        c_aa_i2c_write_ext{binding, "c_aa_i2c_write_ext"};
    VendorExport<int(int handle, std::uint16_t address, std::uint16_t flags, std::uint16_t count,
                     std::uint8_t* data, std::uint16_t* read)>
        c_aa_i2c_read_ext{binding, "c_aa_i2c_read_ext"};
    VendorExport<int(int handle, int timeout)> c_aa_async_poll{binding, "c_aa_async_poll"};
    VendorExport<int(int handle, std::uint8_t count, const std::uint8_t* bytes)>
        c_aa_i2c_slave_set_response{binding, "c_aa_i2c_slave_set_response"};
    VendorExport<int(int handle, std::uint8_t address, std::uint16_t maxTx, std::uint16_t maxRx)>
        c_aa_i2c_slave_enable{binding, "c_aa_i2c_slave_enable"};
    // Returns the number of bytes read; the master's address goes to address.
    VendorExport<int(int handle, std::uint8_t* address, std::uint16_t count, std::uint8_t* data)>
        c_aa_i2c_slave_read{binding, "c_aa_i2c_slave_read"};
    VendorExport<const char*(int status)> c_aa_status_string{binding, "c_aa_status_string"};

    // The vendor's text of a status, or "" when the library cannot give one.
    const char* statusText(int status);

private:
    AardvarkLibrary();
};

} // namespace Hub
