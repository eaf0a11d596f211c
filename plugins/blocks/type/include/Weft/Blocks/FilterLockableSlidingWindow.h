// Keeps the last N single rows and republishes the window in every pass.
// While locked the published window is frozen and new rows slide through a
// background window, which a reset then publishes.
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

class FilterLockableSlidingWindow : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterLockableSlidingWindow)

    explicit FilterLockableSlidingWindow(const std::string& name);

    void processData() override;

private:
    void onWindowSize() { _size = _windowSize.get(); }
    void onLock() { _locked = true; }
    void onReset() { _resetRequested = true; }

    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _in;
    Core::RangeProperty<int> _windowSize;
    Core::CommandProperty _lock;
    Core::CommandProperty _reset;

    // Set by the reactions under the flow's disabler lock, read by the pass.
    int _size = 16;
    bool _locked = false;
    bool _resetRequested = false;

    // Both windows live apart from the output, which changes only when sent.
    CvxMatrixXd _published;
    CvxMatrixXd _background;
};

} // namespace Blocks
} // namespace Weft
