// The generation-2 pod with a Bluetooth link: 16-byte payloads, sample period
// in units of 0.75 microseconds.
#pragma once

#include "Tidelink/TumbletBT.h"

namespace Tidelink
{

class Tumblet2BlueTooth : public TumbletBT
{
public:
    static constexpr int kPayloadSize = 16;

    explicit Tumblet2BlueTooth(Protocol& protocol);
    ~Tumblet2BlueTooth() override;
};

} // namespace Tidelink
