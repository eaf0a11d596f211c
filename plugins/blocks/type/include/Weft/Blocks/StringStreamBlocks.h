// Blocks that reshape a stream of texts: joining chunks and cutting them at a
// delimiter, splitting a text into fields, letting one text through, and
// passing texts with a configurable input buffer. One value per pass each.
#pragma once

#include "Weft/Blocks/BlockType.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

// The delimiter a "delimiter" text stands for: trimmed, then the escapes \a
// \b \t \n \v \f \r replaced, then a doubled backslash by one.
std::string unescapeDelimiter(const std::string& text);

class FilterStringBuffer : public Core::Filter
{
public:
    explicit FilterStringBuffer(const std::string& name);

    WEFT_BLOCK_TYPE(FilterStringBuffer)
    void processData() override;

private:
    void onSettingsChanged() { _settingsChanged = true; }

    Core::InputPin<std::string> _dataIn;
    Core::OutputPin<std::string> _dataOut;
    Core::ValueProperty<std::string> _delimiter;
    Core::ValueProperty<bool> _trim;

    // Set by the callbacks (flow paused), cleared by the pass.
    bool _settingsChanged = true;
    // Worker state.
    std::string _text;
    std::string _effectiveDelimiter;
    bool _effectiveTrim = false;
};

class FilterStringSplitter : public Core::Filter
{
public:
    explicit FilterStringSplitter(const std::string& name);

    WEFT_BLOCK_TYPE(FilterStringSplitter)
    void processData() override;

private:
    Core::ValueProperty<std::string> _separator;
    Core::InputPin<std::string> _string;
    Core::OutputPin<std::string> _substring;

    // The text being read, from _cursor on; _atEnd once its last field left.
    std::string _text;
    std::size_t _cursor = 0;
    bool _atEnd = false;
    bool _hasText = false;
    char _separatorChar = '\n';
};

class FilterStringOnce : public Core::Filter
{
public:
    explicit FilterStringOnce(const std::string& name);

    WEFT_BLOCK_TYPE(FilterStringOnce)
    void processData() override;

private:
    void onReset() { _armed = true; }

    Core::InputPin<std::string> _in;
    Core::OutputPin<std::string> _out;
    Core::CommandProperty _reset;
    // Set by the reset command (flow paused), cleared by a pass.
    bool _armed = true;
};

class FilterStringIdentity : public Core::Filter
{
public:
    explicit FilterStringIdentity(const std::string& name);

    WEFT_BLOCK_TYPE(FilterStringIdentity)
    void processData() override;

private:
    void onBlocking();
    void onBufferSize();

    Core::OutputPin<std::string> _out;
    Core::InputPin<std::string> _in;
    Core::ValueProperty<bool> _blocking;
    Core::ValueProperty<int> _bufferSize;
};

} // namespace Blocks
} // namespace Weft
