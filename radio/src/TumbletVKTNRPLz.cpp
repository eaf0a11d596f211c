#include "Tidelink/TumbletVKTNRPLz.h"

namespace Tidelink
{

TumbletVKTNRPLz::TumbletVKTNRPLz(Protocol& protocol) : TumbletBT(protocol, 1e-6, kPayloadSize) {}

TumbletVKTNRPLz::~TumbletVKTNRPLz() = default;

} // namespace Tidelink
