// Cuts a byte stream that arrives in chunks of any size into frames that
// start with a header and end at the next header, at a footer or after a
// fixed length. One frame leaves per pass.
#pragma once

#include "Weft/Blocks/BlockType.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterStringUnwrapper : public Core::Filter
{
public:
    // The label order is the flow file format.
    enum SyncType
    {
        Header,
        HeaderFooter,
        HeaderLength
    };

    explicit FilterStringUnwrapper(const std::string& name);

    WEFT_BLOCK_TYPE(FilterStringUnwrapper)
    void processData() override;

private:
    // Callbacks: they run with the flow paused, and only mark the settings
    // for the next pass or switch which properties are writable.
    void onSettingsChanged() { _settingsChanged = true; }
    void onSyncType();
    void onHexInput();
    void checkFrameText(const std::string& text);

    // Takes the settings snapshot; false when a delimiter cannot be converted.
    bool reload();
    // Bytes to send, or nothing, for the synchronised buffer.
    bool cutFrame(std::string& frame);
    // Drops a buffer that grew too large without a whole frame.
    void dropOverflow();

    Core::InputPin<std::string> _dataIn;
    Core::OutputPin<std::string> _dataOut;
    Core::CommandProperty _reset;
    Core::ValueProperty<bool> _hexInput;
    Core::ValueProperty<std::string> _frameHeader;
    Core::ValueProperty<bool> _keepHeader;
    Core::EnumEnumProperty<SyncType, std::string> _syncType;
    Core::ValueProperty<std::string> _frameFooter;
    Core::RangeProperty<int> _frameLength;
    Core::ValueProperty<bool> _onlyValidFrame;

    // Set by the callbacks (flow paused), read and cleared by the pass.
    bool _settingsChanged = true;
    // "hexInput" as last seen by its callback: the texts are converted only
    // when it turns on.
    bool _hexWasOn = true;

    // Worker state: the snapshot and the bytes not yet cut.
    std::string _buffer;
    std::string _header;
    std::string _footer;
    std::size_t _length = 4;
    SyncType _sync = Header;
    bool _onlyValid = false;
    bool _keep = true;
    bool _synced = false;
    // A delimiter could not be converted: input is dropped until a setting changes.
    bool _idle = false;
};

} // namespace Blocks
} // namespace Weft
