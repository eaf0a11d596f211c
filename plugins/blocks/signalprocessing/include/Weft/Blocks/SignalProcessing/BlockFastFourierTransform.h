// The single-precision transform and amplitude spectrum of every value of its
// input in row-major order, sent as rows stamped with the engine clock. The
// count must be even and at least 2, and at most 65534 since the routines'
// lengths are 16 bits wide; other inputs are logged and send nothing.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/FloatWorkArray.h"
#include "Weft/Blocks/SignalProcessing/FftSingle.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <cstdint>
#include <vector>

namespace Weft
{
namespace Blocks
{

class BlockFastFourierTransform : public Core::Filter
{
public:
    explicit BlockFastFourierTransform(const std::string& name);

    WEFT_BLOCK_TYPE(BlockFastFourierTransform)
    void processData() override;

private:
    // Sizes every buffer for count values; true when the tables must be
    // prepared again.
    bool resizeBuffers(std::ptrdiff_t count);

    Core::InputPin<CvxMatrixXd> _data;
    Core::OutputPin<CvxMatrixXd> _fft;
    Core::OutputPin<CvxMatrixXd> _psd;
    bool _prepared = false;
    FftState _state{};
    FloatWorkArray _values{1, 0};
    FloatWorkArray _transform{1, 0};
    FloatWorkArray _spectrum{1, 0};
    FloatWorkArray _work{1, 0};
    std::vector<std::int32_t> _factors;
};

} // namespace Blocks
} // namespace Weft
