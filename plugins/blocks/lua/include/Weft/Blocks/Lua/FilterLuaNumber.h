// A Lua block on matrix pins that scripts see as numbers: an input's first
// element, and a number sent as a 1 x 1 matrix.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Lua/FilterLuaTyped.h"
#include "Weft/Core/CvxMatrixXd.h"

namespace Weft
{
namespace Blocks
{
namespace Lua
{

class FilterLuaNumber : public FilterLuaTyped<CvxMatrixXd>
{
public:
    WEFT_BLOCK_TYPE(FilterLuaNumber)

    explicit FilterLuaNumber(const std::string& name);
    ~FilterLuaNumber() override;

protected:
    void pushValue(const CvxMatrixXd& value) override;
    bool pullValue(int index, CvxMatrixXd& target) override;
};

} // namespace Lua
} // namespace Blocks
} // namespace Weft

namespace Weft
{
namespace Blocks
{
namespace Lua
{

// A number (numeric strings too) at index as a 1 x 1 matrix; false for other values.
bool pullNumber(lua_State* state, int index, CvxMatrixXd& target);

} // namespace Lua
} // namespace Blocks
} // namespace Weft
