// The embeddable edge detector: the pins and properties of FilterEdge, the
// detection in single precision by the plain edge detector functions. Every
// change of "mode", "threshold" or "impulse" disarms, as "reset" does; only
// 1x1 inputs are taken.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SignalProcessing/EdgeDetector.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumKeyProperty.h"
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

class BlockEdge : public Core::Filter
{
public:
    explicit BlockEdge(const std::string& name);

    WEFT_BLOCK_TYPE(BlockEdge)
    void processData() override;

private:
    // The callback of every property, run with the flow paused.
    void initialise();

    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _edge;
    Core::EnumKeyProperty<int, std::string, 0> _mode;
    Core::ValueProperty<double> _threshold;
    Core::ValueProperty<bool> _impulse;
    Core::CommandProperty _reset;
    EdgeDetectorState _state{};
    float _inputBuffer[1] = {0.0f};
    std::uint8_t _outputBuffer[1] = {0};
};

} // namespace Blocks
} // namespace Weft
