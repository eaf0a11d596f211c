#include "Tidelink/Tumblet2Sample.h"

#include <Poco/Exception.h>

namespace Tidelink
{

Tumblet2Sample Tumblet2Sample::decode(const std::string& payload)
{
    if (payload.size() < kPayloadSize)
        throw Poco::InvalidArgumentException("a generation-2 payload has 16 bytes, not " +
                                             std::to_string(payload.size()));
    const auto byte = [&payload](std::size_t at)
    { return static_cast<unsigned char>(payload[at]); };
    const auto u16 = [&byte](std::size_t at)
    { return static_cast<unsigned>(byte(at) << 8 | byte(at + 1)); };
    Tumblet2Sample sample;
    sample.kind = byte(0);
    sample.counter = static_cast<int>(u16(1));
    sample.accelerometer = {-static_cast<double>(u16(7)), static_cast<double>(u16(3)),
                            -static_cast<double>((byte(5) & 0x0F) * 256 + byte(6))};
    sample.magnetometer = {static_cast<double>(u16(9)), -static_cast<double>(u16(11)),
                           -static_cast<double>(u16(13))};
    sample.button = byte(15) & 0x01;
    sample.batteryCode = byte(15) >> 1 & 0x07;
    return sample;
}

} // namespace Tidelink
