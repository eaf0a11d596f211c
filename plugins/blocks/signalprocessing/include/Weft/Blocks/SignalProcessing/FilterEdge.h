// Detects crossings of "threshold" by the first element of "input": rising,
// falling or both. With "impulse" it sends 1.0 for the sample of an edge
// and 0.0 otherwise; without, it toggles at each edge. One value per input,
// stamped with the engine clock. The first sample after a start only arms.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <cstdint>

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterEdge : public Core::Filter
{
public:
    explicit FilterEdge(const std::string& name);

    WEFT_BLOCK_TYPE(FilterEdge)
    void processData() override;

private:
    // The callback of "mode" and "reset", run with the flow paused.
    void disarm();

    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _edge;
    Core::EnumProperty<std::string> _mode;
    Core::ValueProperty<double> _threshold;
    Core::ValueProperty<bool> _impulse;
    Core::CommandProperty _reset;
    std::uint8_t _armedRising = 0;
    std::uint8_t _armedFalling = 0;
    bool _edgeOutput = false;
};

} // namespace Blocks
} // namespace Weft
