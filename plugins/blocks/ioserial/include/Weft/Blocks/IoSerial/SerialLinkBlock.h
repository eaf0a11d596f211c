// What the serial-link blocks share: their settings in saved order, the
// "data" pins, the "opened" switch that opens and closes the port between
// passes, the chunk rule of their reads and the logging of failed passes.
// A block adds its port (how it opens and closes) and what one pass moves.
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

#include <memory>
#include <string>

namespace Weft
{
namespace Blocks
{

class SerialLinkBlock : public Core::Filter
{
public:
    // One transfer while the port is open; its failures are logged.
    void processData() final;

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
    virtual bool hasPort() const = 0;
    // What a pass moves through the open port; throws what the port throws.
    virtual void transfer() = 0;

    std::string portName() const { return _portName.get(); }
    int timeout() const { return _timeout.get(); }
    int baudrate() const { return _baudrate ? _baudrate->get() : 0; }
    std::size_t maxFrameSize() const { return static_cast<std::size_t>(_maxFrameSize.get()); }

    // A request waiting on the input, taken; false when none is waiting.
    bool takeRequest(std::string& request);
    // Sends the chunk when it has at least "min frame size" bytes, else drops it.
    void deliver(const std::string& chunk);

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
