// Adds relative movements (dx, dy) to an integer cursor position kept inside
// a rectangle, and sends the position as a 1 x 2 row.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <cstdint>

namespace Weft
{
namespace Blocks
{

class FilterCursorAccumulator : public Core::Filter
{
public:
    explicit FilterCursorAccumulator(const std::string& name);

    WEFT_BLOCK_TYPE(FilterCursorAccumulator)
    void processData() override;

    // position + delta, the delta truncated and saturated to 32 bits (NaN as
    // 0), added in 64 bits and clamped to [low, high].
    static std::int32_t move(std::int32_t position, double delta, int low, int high);

private:
    // Keep each minimum below its maximum; they run with the flow paused.
    void onMinX();
    void onMaxX();
    void onMinY();
    void onMaxY();
    void onClear() { _x = _y = 0; }

    Core::InputPin<CvxMatrixXd> _in;
    Core::InputPin<CvxMatrixXd> _clear;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::RangeProperty<int> _minX;
    Core::RangeProperty<int> _maxX;
    Core::RangeProperty<int> _minY;
    Core::RangeProperty<int> _maxY;
    Core::CommandProperty _clearCommand;
    std::int32_t _x = 0;
    std::int32_t _y = 0;
};

} // namespace Blocks
} // namespace Weft
