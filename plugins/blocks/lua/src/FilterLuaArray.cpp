#include "Weft/Blocks/Lua/FilterLuaArray.h"

#include "Weft/Blocks/Lua/FilterLuaNumber.h"
#include "Weft/Blocks/Lua/MatrixObjects.h"

#include <algorithm>
#include <cstring>

#include <memory>

namespace Weft
{
namespace Blocks
{
namespace Lua
{

FilterLuaArray::FilterLuaArray(const std::string& name) : FilterLuaTyped(name)
{
    setPinCounts(1, 1);
    _matrixType = MatrixObjects::open(state());
}

FilterLuaArray::~FilterLuaArray()
{
    removePins();
}

void FilterLuaArray::pushValue(const CvxMatrixXd& value)
{
    auto copy = std::make_unique<Util::Matrix::Matrix>(static_cast<int>(value.rows()),
                                                       static_cast<int>(value.cols()));
    if (copy->size() > 0)
        std::memcpy(copy->data(), value.data(),
                    sizeof(double) * static_cast<std::size_t>(value.size()));
    _uncountedBytes += static_cast<std::size_t>(value.size()) * sizeof(double);
    MatrixObjects::pushOwned(state(), copy.release(), _matrixType);
}

bool FilterLuaArray::pullValue(int index, CvxMatrixXd& target)
{
    if (const Util::Matrix::Matrix* matrix = MatrixObjects::toMatrix(state(), index, _matrixType))
    {
        if (matrix->size() <= 0)
            return false;
        // Row by row: a view's rows lie apart in its storage.
        target.resize(matrix->rows(), matrix->cols());
        const std::size_t rowBytes = sizeof(double) * static_cast<std::size_t>(matrix->cols());
        for (int r = 0; r < matrix->rows(); ++r)
            std::memcpy(target.data() + std::ptrdiff_t(r) * matrix->cols(),
                        matrix->data() + std::ptrdiff_t(r) * matrix->rowStride(), rowBytes);
        return true;
    }
    return pullNumber(state(), index, target);
}

void FilterLuaArray::pullOutputs(double time)
{
    FilterLuaTyped::pullOutputs(time);
    // Lua's collector sees only the small objects, not the matrices they
    // hold: tell it of the copies, or old inputs pile up between its cycles.
    const std::size_t kilobytes = _uncountedBytes >> 10;
    if (kilobytes == 0)
        return;
    _uncountedBytes -= kilobytes << 10;
    lua_gc(state(), LUA_GCSTEP, static_cast<int>(std::min<std::size_t>(kilobytes, 1 << 20)));
}

} // namespace Lua
} // namespace Blocks
} // namespace Weft
