// What the serial-link blocks share: their settings in saved order, the
// "data" pins, the "opened" switch that opens and closes the port between
// passes, the chunk rule of their reads and the logging of failed passes.
// A block adds its port: how it opens, closes, reads and writes.
//
// Locking: the port and the failure log are touched by the flow's worker in
// a pass and by "opened" under a disabler lock on the flow, never at once.
#pragma once

#include "Weft/Blocks/IoSerial/RepeatedFailureLog.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <exception>
#include <memory>
#include <string>

namespace Weft
{
namespace Blocks
{

class SerialLinkBlock : public Core::Filter
{
protected:
    enum class Input
    {
        None,
        NotBlocking,
        // Blocking as "blocking input" says.
        Switchable
    };

    struct Layout
    {
        Input input;
        bool baudrate;
    };

    SerialLinkBlock(const std::string& name, Layout layout);
    ~SerialLinkBlock() override;

    // Opens the port from the settings, or throws; closes it.
    virtual void openPort() = 0;
    virtual void closePort() = 0;

    std::string portName() const { return _portName.get(); }
    int timeout() const { return _timeout.get(); }
    int baudrate() const { return _baudrate ? _baudrate->get() : 0; }
    std::size_t maxFrameSize() const { return static_cast<std::size_t>(_maxFrameSize.get()); }

    // A request waiting on the input, taken; false when none is waiting.
    bool takeRequest(std::string& request);
    // Sends the chunk when it has at least "min frame size" bytes, else drops it.
    void deliver(const std::string& chunk);
    // For the end of a pass.
    void passSucceeded() { _failures.succeeded(); }
    void passFailed(std::exception_ptr failure) { _failures.failed(failure); }

private:
    void onOpenedChange(const bool& opened);
    void onBlockingInputChanged();
    void setSettingsWritable(bool writable);

    // Properties in the order they are saved; the optional ones only on the blocks that have them.
    std::unique_ptr<Core::ValueProperty<bool>> _blockingInput;
    Core::ValueProperty<bool> _opened;
    Core::ValueProperty<std::string> _portName;
    Core::RangeProperty<int> _timeout;
    std::unique_ptr<Core::ValueProperty<int>> _baudrate;
    Core::RangeProperty<int> _maxFrameSize;
    Core::RangeProperty<int> _minFrameSize;

    std::unique_ptr<Core::InputPin<std::string>> _in;
    Core::OutputPin<std::string> _out;

    RepeatedFailureLog _failures;
};

} // namespace Blocks
} // namespace Weft
