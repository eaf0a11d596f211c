// Routes each signal value to the numbered output that the selector picks.
#pragma once

#include "Weft/Blocks/NumberedPins.h"

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterDemux : public Core::Filter
{
public:
    explicit FilterDemux(const std::string& name);

    WEFT_BLOCK_TYPE(FilterDemux)
    void processData() override;

private:
    // Runs with the flow paused, so a pass never sees the list change.
    void onOutputNumber();

    Core::InputPin<CvxMatrixXd> _selector;
    Core::InputPin<CvxMatrixXd> _signal;
    Core::RangeProperty<int> _outputNumber;
    NumberedPins<Core::OutputPin<CvxMatrixXd>> _outputs;
    int _index = 0;
};

} // namespace Blocks
} // namespace Weft
