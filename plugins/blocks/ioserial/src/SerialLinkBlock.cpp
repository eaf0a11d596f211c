/*
 * Runs the shared life of a serial block: "opened" drives the port, and each pass does one
 * transfer while the port exists. The derived transfer() calls back into takeRequest() and
 * deliver(), which keep the pins out of its sight. What it throws ends in the failure log instead
 * of leaving the pass. The port settings are locked after a successful opening and unlocked on
 * closing, while the frame sizes stay writable.
 */
#include "Weft/Blocks/IoSerial/SerialLinkBlock.h"

#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Core/Synchronizer.h"

namespace Weft
{
namespace Blocks
{
SerialLinkBlock::SerialLinkBlock(const std::string& name, Layout layout)
    : Filter(name, true), _blockingInput(layout.input == Input::Switchable
                                             ? std::make_unique<Core::ValueProperty<bool>>(
                                                   "blocking input", &properties())
                                             : nullptr),
      _opened("opened", &properties()), _portName("name", &properties()),
      _timeout("timeout", &properties()),
      _baudrate(layout.baudrate
                    ? std::make_unique<Core::ValueProperty<int>>("baudrate", &properties())
                    : nullptr),
      _maxFrameSize("max frame size", &properties()),
      _minFrameSize("min frame size", &properties()),
      _in(layout.input == Input::None
              ? nullptr
              : std::make_unique<Core::InputPin<std::string>>("data", this)),
      _out("data", this), _failures(*this)
{
    if (_blockingInput)
    {
        _blockingInput->set(false);
        _blockingInput->setCallback(
            Core::AbstractProperty::ChangeCallback(this, &SerialLinkBlock::onBlockingInputChanged));
    }
    if (_in)
        _in->setIsBlocking(false);
    _opened.set(false);
    _opened.setIsSerializable(false);
    // Runs before the new value is stored, so a throw from openPort() refuses the change. It is
    // set after the initial false, which therefore does not pass through it.
    _opened.setValidator(
        Core::ValueProperty<bool>::Validator(this, &SerialLinkBlock::onOpenedChange));
    // Minimum, maximum, step and initial value: 1 to 10000 ms, starting at 20.
    setRange(_timeout, 1, 10000, 1, 20);
    if (_baudrate)
        _baudrate->set(115200);
    setRange(_maxFrameSize, 1, 4096, 1, 1);
    setRange(_minFrameSize, 1, 4096, 1, 1);
}

// closePort() is pure virtual here, so the derived destructors have to close the port.
SerialLinkBlock::~SerialLinkBlock() = default;

void SerialLinkBlock::processData()
{
    if (!hasPort())
        return;
    // A failure leaves the port open: the next pass tries again.
    try
    {
        transfer();
        _failures.succeeded();
    }
    catch (...)
    {
        _failures.failed(std::current_exception());
    }
}

bool SerialLinkBlock::takeRequest(std::string& request)
{
    if (!_in || !_in->updateData())
        return false;
    request = _in->data(true);
    return true;
}

void SerialLinkBlock::deliver(const std::string& chunk)
{
    // The bytes have already left the port and are lost: a 1-byte rest with a minimum of 2 never
    // reaches the output.
    if (chunk.size() < static_cast<std::size_t>(_minFrameSize.get()))
        return;
    _out.setData(chunk);
    _out.flush();
}

void SerialLinkBlock::onOpenedChange(const bool& opened)
{
    // No pass runs while the port opens, closes or changes.
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    if (opened == _opened.unsafeGet())
        return;
    if (opened)
    {
        // If this throws, the settings stay writable, so the name can be corrected.
        openPort();
        _failures.restart();
        setSettingsWritable(false);
        return;
    }
    closePort();
    setSettingsWritable(true);
}

void SerialLinkBlock::onBlockingInputChanged()
{
    _in->setIsBlocking(_blockingInput->get());
}

void SerialLinkBlock::setSettingsWritable(bool writable)
{
    _portName.setIsWritable(writable);
    _timeout.setIsWritable(writable);
    if (_baudrate)
        _baudrate->setIsWritable(writable);
}

} // namespace Blocks
} // namespace Weft
