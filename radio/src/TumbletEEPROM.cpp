#include "Tidelink/TumbletEEPROM.h"

namespace Tidelink
{

TumbletEEPROM::~TumbletEEPROM() = default;

} // namespace Tidelink
