// A Lua block on text pins: scripts get every byte of a text and may send a
// string or a number (as its text).
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Lua/FilterLuaTyped.h"

#include <string>

namespace Weft
{
namespace Blocks
{
namespace Lua
{

class FilterLuaString : public FilterLuaTyped<std::string>
{
public:
    WEFT_BLOCK_TYPE(FilterLuaString)

    explicit FilterLuaString(const std::string& name);
    ~FilterLuaString() override;

protected:
    void pushValue(const std::string& value) override;
    bool pullValue(int index, std::string& target) override;
};

} // namespace Lua
} // namespace Blocks
} // namespace Weft
