#pragma once

#include "Weft/Core/EnumProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

// The binary blocks read and write matrix elements row by row or column by
// column; their "elementOrder" choices are listed in this order everywhere.
inline void addElementOrderChoices(const Core::EnumProperty<std::string>& order)
{
    order.addChoice("row");
    order.addChoice("col");
}

} // namespace Blocks
} // namespace Weft
