#include "Tidelink/Tumblet2BlueTooth.h"

namespace Tidelink
{

Tumblet2BlueTooth::Tumblet2BlueTooth(Protocol& protocol) : TumbletBT(protocol, 7.5e-7, kPayloadSize)
{
}

Tumblet2BlueTooth::~Tumblet2BlueTooth() = default;

} // namespace Tidelink
