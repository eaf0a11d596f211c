// Collects N row values and sends them as one N-row matrix at every N-th
// value; windows do not overlap.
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

class FilterWindow : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterWindow)

    explicit FilterWindow(const std::string& name);

    void processData() override;

private:
    void onReset() { _restart = true; }

    Core::InputPin<CvxMatrixXd> _array;
    Core::OutputPin<CvxMatrixXd> _window;
    Core::RangeProperty<int> _windowSize;
    Core::CommandProperty _reset;

    // Rows of the window being collected; only complete windows reach the output.
    CvxMatrixXd _buffer;
    bool _restart = true;
    int _count = 0;
};

} // namespace Blocks
} // namespace Weft
