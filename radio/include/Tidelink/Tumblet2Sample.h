// One data-frame payload of a generation-2 pod (16 bytes, by radio or by
// Bluetooth) decoded into the values its blocks publish: the byte pairs are
// combined unsigned, then three of them change sign (axes of the pod).
#pragma once

#include <array>
#include <string>

namespace Tidelink
{

struct Tumblet2Sample
{
    static constexpr std::size_t kPayloadSize = 16;

    int kind = 0;    // byte 0: slot (radio) or frame kind (Bluetooth)
    int counter = 0; // bytes 1-2, big-endian
    std::array<double, 3> accelerometer{};
    std::array<double, 3> magnetometer{};
    int button = 0;      // status bit 0
    int batteryCode = 0; // status bits 1-3

    // Poco::InvalidArgumentException for fewer than 16 bytes.
    static Tumblet2Sample decode(const std::string& payload);
};

} // namespace Tidelink
