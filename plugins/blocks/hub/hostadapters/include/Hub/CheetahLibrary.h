// The exports of the Cheetah SPI adapter's library ("cheetah.so", or what
// QB_CHEETAH_LIBRARY names), API 3.06. Every call returns a negative status
// while the library cannot be had. One per plug-in module.
#pragma once

#include "Hub/VendorBinding.h"

#include <cstdint>

namespace Hub
{

struct CheetahLibrary
{
    static CheetahLibrary& instance();

    VendorBinding binding;
    // Room for portRoom port numbers and idRoom unique ids; returns how many
    // devices there are.
    VendorExport<int(int portRoom, std::uint16_t* ports, int idRoom, std::uint32_t* uniqueIds)>
        c_ch_find_devices_ext{binding, "c_ch_find_devices_ext"};
    VendorExport<int(std::uint16_t port)> c_ch_open{binding, "c_ch_open"};
    VendorExport<int(int handle)> c_ch_close{binding, "c_ch_close"};
    VendorExport<int(int handle, int polarity, int phase, int bitOrder, int ssPolarity)>
        c_ch_spi_configure{binding, "c_ch_spi_configure"};
    VendorExport<int(int handle, int kHz)> c_ch_spi_bitrate{binding, "c_ch_spi_bitrate"};
    VendorExport<int(int handle, std::uint8_t on)> c_ch_target_power{binding, "c_ch_target_power"};
    VendorExport<int(std::uint32_t milliseconds)> c_ch_sleep_ms{binding, "c_ch_sleep_ms"};
    VendorExport<int(int handle)> c_ch_spi_queue_clear{binding, "c_ch_spi_queue_clear"};
    VendorExport<int(int handle, std::uint8_t on)> c_ch_spi_queue_oe{binding, "c_ch_spi_queue_oe"};
    VendorExport<int(int handle, std::uint8_t active)> c_ch_spi_queue_ss{binding,
                                                                         "c_ch_spi_queue_ss"};
    // Both return the number of bytes queued.
    VendorExport<int(int handle, int count, std::uint8_t value)> c_ch_spi_queue_byte{
        binding, "c_ch_spi_queue_byte"};
    VendorExport<int(int handle, int count, const std::uint8_t* data)> c_ch_spi_queue_array{
        binding, "c_ch_spi_queue_array"};
    // Shifts the queue; the bytes shifted in go to data. Returns their number.
    VendorExport<int(int handle, int count, std::uint8_t* data)> c_ch_spi_batch_shift{
        binding, "c_ch_spi_batch_shift"};
    VendorExport<const char*(int status)> c_ch_status_string{binding, "c_ch_status_string"};

    // The vendor's text of a status, or "" when the library cannot give one.
    const char* statusText(int status);

private:
    CheetahLibrary();
};

} // namespace Hub
