// Keeps the last N rows received and sends the whole window at every input
// value, zero rows on top until N rows have come (or nothing, with waitFull).
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterSlidingWindow : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterSlidingWindow)

    explicit FilterSlidingWindow(const std::string& name);

    void processData() override;

private:
    void onReset() { _restart = true; }

    Core::InputPin<CvxMatrixXd> _array;
    Core::OutputPin<CvxMatrixXd> _window;
    Core::RangeProperty<int> _windowSize;
    Core::ValueProperty<bool> _waitFull;
    Core::CommandProperty _reset;

    // Kept apart from the output: a consumer may still point at the value sent.
    CvxMatrixXd _rows;
    bool _restart = false;
    unsigned _count = 0;
};

} // namespace Blocks
} // namespace Weft
