// The VKTNRPLz Bluetooth pod: 29-byte payloads, sample period in microseconds.
#pragma once

#include "Tidelink/TumbletBT.h"

namespace Tidelink
{

class TumbletVKTNRPLz : public TumbletBT
{
public:
    static constexpr int kPayloadSize = 29;

    explicit TumbletVKTNRPLz(Protocol& protocol);
    ~TumbletVKTNRPLz() override;
};

} // namespace Tidelink
