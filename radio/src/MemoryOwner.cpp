#include "Tidelink/MemoryOwner.h"

namespace Tidelink
{

MemoryOwner::MemoryOwner() = default;

MemoryOwner::~MemoryOwner() = default;

} // namespace Tidelink
