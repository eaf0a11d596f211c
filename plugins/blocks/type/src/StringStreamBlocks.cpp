/*
 * Blocks that cut, limit or pass on a stream of text. The buffer block gathers incoming pieces and
 * cuts them at a delimiter, while the splitter walks through one complete text field by field.
 * Both send at most one piece per run and keep the rest in members, so later runs go on without
 * new input. The other two forward whole values: one stops after the first until it is armed
 * again, the other passes each on with its time.
 */
#include "Weft/Blocks/StringStreamBlocks.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/ByteText.h"

#include "Weft/Core/AbstractBufferStrategy.h"

#include <Poco/Exception.h>
#include <Poco/String.h>

namespace Weft
{
namespace Blocks
{

namespace
{

using Callback = Core::AbstractProperty::ChangeCallback;

// An empty delimiter is found everywhere: the block would send empty texts
// forever while the text grows.
void checkDelimiter(const std::string& text)
{
    // Trimmed as unescapeDelimiter does, so a real line break typed here counts as empty; it has
    // to be written as the escape \n.
    if (Poco::trim(text).empty())
        throw Poco::InvalidArgumentException("delimiter invalid format.\nEmpty string");
}

// Refused before the pin sees it: a negative count would become a huge buffer.
void checkBufferSize(const int& size)
{
    if (size < 1)
        Core::checkBufferSize(0);
}

} // namespace

// Turns written escapes into single control characters: the four characters \r\n become two bytes.
// Text that is not empty after trimming stays so, since each escape is replaced by one character.
std::string unescapeDelimiter(const std::string& text)
{
    static const char* const escapes[][2] = {{"\\a", "\a"}, {"\\b", "\b"}, {"\\t", "\t"},
                                             {"\\n", "\n"}, {"\\v", "\v"}, {"\\f", "\f"},
                                             {"\\r", "\r"}, {"\\\\", "\\"}};
    std::string result = Poco::trim(text);
    for (const auto& escape : escapes)
        Poco::replaceInPlace(result, escape[0], escape[1]);
    return result;
}

FilterStringBuffer::FilterStringBuffer(const std::string& name)
    : Filter(name, true), _dataIn("dataIn", this), _dataOut("dataOut", this),
      _delimiter("delimiter", &properties()), _trim("trim", &properties())
{
    // Stored in its escaped form; processData unescapes it when it loads the settings.
    _delimiter.set("\\n");
    _trim.set(false);
    _delimiter.setValidator(Core::ValueProperty<std::string>::Validator(&checkDelimiter));
    _delimiter.setCallback(Callback(this, &FilterStringBuffer::onSettingsChanged));
    _trim.setCallback(Callback(this, &FilterStringBuffer::onSettingsChanged));
}

void FilterStringBuffer::processData()
{
    if (_dataIn.updateData())
        _text.append(_dataIn.data(true));
    // Settings take effect here, between tokens, and not in the callback. Text gathered under the
    // old delimiter is dropped, including what was appended just above.
    if (_settingsChanged)
    {
        _effectiveDelimiter = unescapeDelimiter(_delimiter.get());
        _effectiveTrim = _trim.get();
        _text.clear();
        _settingsChanged = false;
        return;
    }
    const std::size_t at = _text.find(_effectiveDelimiter);
    if (at == std::string::npos)
    {
        // Bounds the memory used when the delimiter never comes. The limit applies only to text
        // without a delimiter.
        if (_text.size() > MaxPendingBytes)
        {
            logBlockError(*this,
                          "No delimiter in " + std::to_string(_text.size()) + " bytes: dropped");
            _text.clear();
        }
        return;
    }
    std::string& token = _dataOut.data();
    token.assign(_text, 0, at);
    if (_effectiveTrim)
        Poco::trimInPlace(token);
    // The delimiter goes too. With a line break as delimiter, "abc\ndef" sends "abc", erases four
    // bytes and leaves "def" for the next run.
    _text.erase(0, at + _effectiveDelimiter.size());
    // The time is that of the latest input, even when the token came from an earlier one.
    _dataOut.flush(_dataIn.getWhen());
}

FilterStringSplitter::FilterStringSplitter(const std::string& name)
    : Filter(name, true), _separator("separator", &properties()), _string("string", this),
      _substring("substring", this)
{
    _separator.set("\n");
}

void FilterStringSplitter::processData()
{
    if (_string.updateData())
    {
        // Fields of the previous text not yet sent are dropped.
        _text = _string.data(true);
        _cursor = 0;
        _atEnd = false;
        const std::string separator = _separator.get();
        // Only the first character of the property separates, and it is read once per text, so a
        // change applies from the next text on.
        _separatorChar = separator.empty() ? '\n' : separator[0];
        _hasText = true;
    }
    if (!_hasText || _atEnd)
        return;
    std::string& field = _substring.data();
    // With a comma, "a,b," gives "a", "b" and an empty field over three runs. The cursor may then
    // equal the text size, which find and assign both accept. An empty text gives one empty field.
    const std::size_t end = _text.find(_separatorChar, _cursor);
    if (end == std::string::npos)
    {
        // Also the empty field after a separator that ends the text.
        field.assign(_text, _cursor, std::string::npos);
        _cursor = _text.size();
        _atEnd = true;
    }
    else
    {
        field.assign(_text, _cursor, end - _cursor);
        _cursor = end + 1;
    }
    _substring.flush();
}

FilterStringOnce::FilterStringOnce(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this), _reset("reset", &properties())
{
    _reset.setCallback(Callback(this, &FilterStringOnce::onReset));
}

void FilterStringOnce::processData()
{
    if (!_in.updateData())
        return;
    const std::string& value = _in.data(true);
    // Tested after the read, so values that arrive while disarmed are consumed and dropped.
    if (!_armed)
        return;
    _out.data() = value;
    _out.flush();
    _armed = false;
}

FilterStringIdentity::FilterStringIdentity(const std::string& name)
    : Filter(name, true), _out("out", this), _in("in", this), _blocking("Blocking", &properties()),
      _bufferSize("PinBufferSize", &properties())
{
    // The defaults equal the input's own settings, so the callbacks come after them.
    _blocking.set(true);
    _bufferSize.set(1);
    _blocking.setCallback(Callback(this, &FilterStringIdentity::onBlocking));
    _bufferSize.setValidator(Core::ValueProperty<int>::Validator(&checkBufferSize));
    _bufferSize.setCallback(Callback(this, &FilterStringIdentity::onBufferSize));
}

void FilterStringIdentity::onBlocking()
{
    _in.setIsBlocking(_blocking.get());
}

void FilterStringIdentity::onBufferSize()
{
    _in.setBufferProperties(static_cast<std::size_t>(_bufferSize.get()), false);
}

void FilterStringIdentity::processData()
{
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    _out.data() = _in.data(true);
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
