// The embeddable window blocks: each input value, whatever its shape, is one
// frame of its elements in row-major order, converted to floats; a window
// kernel keeps the last frames and fills a float output that the block sends
// as an N-row double matrix stamped with the pass's time. A change of the
// frame length, of a property or a reset empties the window; starting and
// stopping the flow does not.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/FloatWorkArray.h"
#include "Weft/Blocks/WindowKernels.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <cstdint>
#include <string>

namespace Weft
{
namespace Blocks
{

class EmbeddableWindowBlock : public Core::Filter
{
public:
    void processData() final;

protected:
    explicit EmbeddableWindowBlock(const std::string& name);
    // Installs the callbacks of the shared properties; call at the end of
    // the derived constructor, after its own properties exist.
    void finishConstruction();
    // Empties the window for the current size and frame length. Runs in the
    // pass, or under the flow's disabler lock from a property's callback.
    void reinitialize();

    virtual void initKernel() = 0;
    virtual std::uint8_t update(std::uint8_t& ready) = 0;

    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _window;
    Core::RangeProperty<int> _windowSize;
    // The last input as one frame, the kernel's N frames, and its output.
    FloatWorkArray _in{1, 0};
    FloatWorkArray _buffer{1, 0};
    FloatWorkArray _out{0, 0};
    bool _kernelReady = false;
};

class BlockSlidingWindow : public EmbeddableWindowBlock
{
public:
    WEFT_BLOCK_TYPE(BlockSlidingWindow)
    explicit BlockSlidingWindow(const std::string& name);

private:
    void initKernel() override;
    std::uint8_t update(std::uint8_t& ready) override;

    Core::ValueProperty<bool> _waitFull;
    Core::CommandProperty _reset;
    SlidingWindowState _state;
};

class BlockWindow : public EmbeddableWindowBlock
{
public:
    WEFT_BLOCK_TYPE(BlockWindow)
    explicit BlockWindow(const std::string& name);

private:
    void initKernel() override;
    std::uint8_t update(std::uint8_t& ready) override;

    Core::CommandProperty _reset;
    BlockWindowState _state;
};

} // namespace Blocks
} // namespace Weft
