/*
 * Holds back or repeats matrix values between passes, with a reset that can come from a pin or
 * from a command of the same name. The two delay blocks share one processData and differ in
 * whether their data input blocks; the re-emitting block keeps its last value in the output buffer
 * instead. In both kinds, a pass handles the reset before the input, so a value that arrives with
 * a reset is the first of the new sequence.
 */
#include "Weft/Blocks/Flow/EmbeddableMemories.h"

namespace Weft
{
namespace Blocks
{

InputPropertyCommand::InputPropertyCommand(const std::string& name, Core::Filter& owner)
    : _pin(name, &owner), _command(name, &owner.properties())
{
    _pin.setIsBlocking(false);
    _command.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &InputPropertyCommand::onFire));
}

bool InputPropertyCommand::takeReset()
{
    // A value on the pin decides alone and clears a pending command; without one, exchange reads
    // and clears the command in one step, so each firing counts once.
    if (_pin.updateData())
    {
        _fired = false;
        const CvxMatrixXd& value = _pin.data(true);
        // NaN differs from 0 too.
        return !(value.array() == 0.0).all();
    }
    return _fired.exchange(false);
}

EmbeddableDelayBase::EmbeddableDelayBase(const std::string& name, bool blockingData)
    : Filter(name, true), _data("data", this), _out("data", this)
{
    _data.setIsBlocking(blockingData);
}

// Derived constructors must call this, since processData dereferences _reset unchecked.
void EmbeddableDelayBase::createReset()
{
    _reset = std::make_unique<InputPropertyCommand>("reset", *this);
}

void EmbeddableDelayBase::processData()
{
    if (_reset->takeReset())
        _hasPrevious = false;
    if (!_data.forceUpdateNewData())
        return;
    const double when = _data.getWhen();
    const CvxMatrixXd& value = _data.data(true);
    // Inputs 3, 5, 7 give nothing, 3, 5, each stamped with the time of the newer input.
    if (_hasPrevious)
    {
        _out.data() = _previous;
        _out.flush(when);
    }
    _hasPrevious = true;
    _previous = value;
}

BlockFeedback::BlockFeedback(const std::string& name)
    : EmbeddableDelayBase(name, false), _initial("initial", &properties())
{
    _initial.set(CvxMatrixXd::Zero(1, 1));
    createReset();
}

BlockDelay::BlockDelay(const std::string& name) : EmbeddableDelayBase(name, true)
{
    createReset();
}

BlockReemit::BlockReemit(const std::string& name)
    : Filter(name, true), _data("data", this), _out("data", this), _reset("reset", *this)
{
    _data.setIsBlocking(false);
}

void BlockReemit::processData()
{
    if (_reset.takeReset())
        _hasValue = false;
    if (_data.forceUpdateNewData())
    {
        _out.data() = _data.data(true);
        _hasValue = true;
    }
    if (_hasValue)
        _out.flush();
}

} // namespace Blocks
} // namespace Weft
