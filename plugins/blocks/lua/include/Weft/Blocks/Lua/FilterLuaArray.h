// A Lua block on matrix pins: scripts get each input as a Matrix object of
// the module UtilMatrix holding a copy, and may send a Matrix (its viewed
// part) or a number (a 1 x 1 matrix).
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Lua/FilterLuaTyped.h"
#include "Weft/Core/CvxMatrixXd.h"

struct swig_type_info;

namespace Weft
{
namespace Blocks
{
namespace Lua
{

class FilterLuaArray : public FilterLuaTyped<CvxMatrixXd>
{
public:
    WEFT_BLOCK_TYPE(FilterLuaArray)

    explicit FilterLuaArray(const std::string& name);
    ~FilterLuaArray() override;

protected:
    void pushValue(const CvxMatrixXd& value) override;
    bool pullValue(int index, CvxMatrixXd& target) override;
    void pullOutputs(double time) override;

private:
    swig_type_info* _matrixType = nullptr;
    // Bytes of input copies Lua's collector has not been told of yet.
    std::size_t _uncountedBytes = 0;
};

} // namespace Lua
} // namespace Blocks
} // namespace Weft
