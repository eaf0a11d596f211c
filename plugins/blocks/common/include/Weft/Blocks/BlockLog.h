// The one error line a block writes to the engine log when its input cannot
// be handled and the flow must go on: "[" + block name + "] " + message.
#pragma once

#include "Weft/Core/Filter.h"
#include "Weft/Core/Weft.h"

#include <string>

namespace Weft
{
namespace Blocks
{

inline void logBlockError(const Core::Filter& block, const std::string& message)
{
    Core::Weft::log().error() << "[" << block.getName() << "] " << message;
}

} // namespace Blocks
} // namespace Weft
