// A Butterworth low-pass, high-pass, band-pass or band-stop of order 1 to 10
// by the matched-z transform, over every element of "signal". The callbacks
// keep "highCutoffFrequency" above "cutoffFrequency" in the band types.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SignalProcessing/PrototypeIirDesigner.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterButterworthFilter : public Core::Filter
{
public:
    explicit FilterButterworthFilter(const std::string& name);

    WEFT_BLOCK_TYPE(FilterButterworthFilter)
    void processData() override;

private:
    // Callbacks, run with the flow paused.
    void onFilterTypeChanged();
    void onCutoffChanged();
    void onHighCutoffChanged();
    void onOrderChanged() { _redesign = true; }
    void onReset() { _resetRequested = true; }
    // Raises the upper cut-off above the lower one, within its range.
    void keepHighAboveLow();

    Core::InputPin<CvxMatrixXd> _signal;
    Core::OutputPin<CvxMatrixXd> _filtered;
    Core::EnumProperty<std::string> _filterType;
    Core::RangeProperty<int> _order;
    Core::RangeProperty<double> _cutoff;
    Core::RangeProperty<double> _highCutoff;
    Core::CommandProperty _reset;
    bool _resetRequested = true;
    bool _redesign = true;
    PrototypeIirDesigner _designer;
};

} // namespace Blocks
} // namespace Weft
