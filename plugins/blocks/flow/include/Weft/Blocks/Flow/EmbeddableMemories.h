// The embeddable memories: blocks that keep the last value between passes
// (BlockFeedback, BlockDelay, BlockReemit), and the "reset" input and command
// they share. Their state lasts across stops and starts of the flow; only a
// reset clears it.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <atomic>
#include <memory>
#include <string>

namespace Weft
{
namespace Blocks
{

// An input pin (non-blocking) and a command of one name: a value with any
// element other than 0 on the pin, or the command, asks for a reset.
class InputPropertyCommand
{
public:
    InputPropertyCommand(const std::string& name, Core::Filter& owner);

    // The reset step of a pass: whether the block forgets its value. A value
    // on the pin, even all zeros, cancels a pending command.
    bool takeReset();

private:
    void onFire() { _fired = true; }

    Core::InputPin<CvxMatrixXd> _pin;
    Core::CommandProperty _command;
    // Set by the command under the flow's disabler lock, read by the pass.
    std::atomic<bool> _fired{false};
};

// Pins "data" (in), "data" (out), "reset" (in), the command "reset", and a
// previous value: each new data value sends the one before it, stamped with
// the newer value's time.
class EmbeddableDelayBase : public Core::Filter
{
public:
    void processData() override;

protected:
    EmbeddableDelayBase(const std::string& name, bool blockingData);
    // Creates the "reset" pin and command; called by the derived
    // constructor after its own properties, to keep their order.
    void createReset();

    Core::InputPin<CvxMatrixXd> _data;
    Core::OutputPin<CvxMatrixXd> _out;
    std::unique_ptr<InputPropertyCommand> _reset;
    bool _hasPrevious = false;
    CvxMatrixXd _previous;
};

class BlockFeedback : public EmbeddableDelayBase
{
public:
    WEFT_BLOCK_TYPE(BlockFeedback)
    explicit BlockFeedback(const std::string& name);

protected:
    Core::ValueProperty<CvxMatrixXd> _initial;
};

class BlockDelay : public EmbeddableDelayBase
{
public:
    WEFT_BLOCK_TYPE(BlockDelay)
    explicit BlockDelay(const std::string& name);
};

// From the first value on, the last value in every pass, stamped now.
class BlockReemit : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(BlockReemit)
    explicit BlockReemit(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _data;
    Core::OutputPin<CvxMatrixXd> _out;
    InputPropertyCommand _reset;
    bool _hasValue = false;
};

} // namespace Blocks
} // namespace Weft
