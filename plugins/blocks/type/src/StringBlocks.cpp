/*
 * Small text blocks that compare, join, test, gate, generate, repeat, replace, measure and cut
 * strings. Numbers go out as 1 by 1 matrices, which the constructors allocate and sendNumber then
 * writes into. A block that needs two texts waits for both and passes on the first one's stamp.
 * Gating and replacing also have optional pins, whose value takes the place of a property for that
 * pass.
 */
#include "Weft/Blocks/StringBlocks.h"

#include "Weft/Blocks/PropertyRange.h"

#include <Poco/String.h>

namespace Weft
{
namespace Blocks
{

namespace
{

// Writes in place without resizing, so the pin's matrix must already have an element; each block
// that calls this sets up a 1 by 1 matrix in its constructor.
void sendNumber(Core::OutputPin<CvxMatrixXd>& out, double value, double when)
{
    out.data()(0, 0) = value;
    out.flush(when);
}

} // namespace

int compareBytes(const std::string& a, const std::string& b)
{
    // char_traits<char> orders bytes as unsigned char.
    const int order = a.compare(b);
    // Only the sign of compare has a meaning, so the result is reduced to -1, 0 or 1; "a" against
    // "b" gives -1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

FilterStringCompare::FilterStringCompare(const std::string& name)
    : Filter(name, true), _compared("stringCompared", this), _comparing("stringComparing", this),
      _result("comparaison", this)
{
    _result.data() = CvxMatrixXd::Zero(1, 1);
}

void FilterStringCompare::processData()
{
    if (!_compared.updateData() || !_comparing.updateData())
        return;
    const double when = _compared.getWhen();
    const std::string& compared = _compared.data(true);
    // The text on stringCompared is the left operand, so -1 means that it sorts before the one on
    // stringComparing.
    sendNumber(_result, compareBytes(compared, _comparing.data(true)), when);
}

FilterStringConcatenate::FilterStringConcatenate(const std::string& name)
    : Filter(name, true), _left("stringLeft", this), _right("stringRight", this),
      _concat("concat", this)
{
}

void FilterStringConcatenate::processData()
{
    if (!_left.updateData() || !_right.updateData())
        return;
    const double when = _left.getWhen();
    std::string& joined = _concat.data();
    // Assigning the left part drops what the reused output string held before; the right part is
    // then appended.
    joined = _left.data(true);
    joined += _right.data(true);
    _concat.flush(when);
}

FilterStringEmpty::FilterStringEmpty(const std::string& name)
    : Filter(name, true), _string("string", this), _empty("empty", this)
{
    _empty.data() = CvxMatrixXd::Zero(1, 1);
}

void FilterStringEmpty::processData()
{
    if (!_string.updateData())
        return;
    const double when = _string.getWhen();
    sendNumber(_empty, _string.data(true).empty() ? 1.0 : 0.0, when);
}

FilterStringEnable::FilterStringEnable(const std::string& name)
    : Filter(name, true), _string("string", this), _enabled("enabled", this),
      _out("stringEnabled", this), _enable("enable", &properties())
{
    // Marked as non-blocking because the property decides when this pin has no value.
    _enabled.setIsBlocking(false);
    _enable.set(false);
}

void FilterStringEnable::processData()
{
    // A value on "enabled" decides this pass only; NaN counts as not 0.
    bool open = false;
    if (_enabled.updateData())
        open = (_enabled.data(true).array() != 0.0).any();
    else
        open = _enable.get();
    if (!_string.updateData())
        return;
    const double when = _string.getWhen();
    const std::string& text = _string.data(true);
    // The text is taken before this test, so one that arrives while the block is closed is dropped
    // and not kept for later.
    if (!open)
        return;
    _out.data() = text;
    _out.flush(when);
}

FilterStringGenerator::FilterStringGenerator(const std::string& name)
    : Filter(name, true), _text("string", &properties()), _out("string", this)
{
    _text.set("hello");
}

void FilterStringGenerator::processData()
{
    _out.data() = _text.get();
    _out.flush();
}

FilterStringReemit::FilterStringReemit(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this), _reset("reset", &properties())
{
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterStringReemit::onReset));
}

void FilterStringReemit::processData()
{
    // A new text replaces the one stored in the output. On a pass without a new one, the stored
    // text goes out again with the stamp that _in reports. While _hasValue is false nothing is
    // sent.
    if (_in.updateData())
    {
        _out.data() = _in.data(true);
        _hasValue = true;
    }
    if (_hasValue)
        _out.flush(_in.getWhen());
}

FilterStringReplace::FilterStringReplace(const std::string& name)
    : Filter(name, true), _in("stringIn", this), _fromIn("stringFrom", this),
      _toIn("stringTo", this), _out("stringOut", this), _from("stringFrom", &properties()),
      _to("stringTo", &properties())
{
    _fromIn.setIsBlocking(false);
    _toIn.setIsBlocking(false);
}

void FilterStringReplace::processData()
{
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const std::string& text = _in.data(true);
    // A text on the pin outranks the property, even when it is empty, in which case the pass ends
    // below. The result is a copy because it may come from either source.
    const std::string from = _fromIn.updateData() ? _fromIn.data(true) : _from.get();
    // Nothing to search for: an empty text would match everywhere.
    if (from.empty())
        return;
    // This pin is polled only once the search text is accepted. An empty replacement is allowed
    // and deletes the matches.
    const std::string to = _toIn.updateData() ? _toIn.data(true) : _to.get();
    _out.data() = Poco::replace(text, from, to);
    _out.flush(when);
}

FilterStringSize::FilterStringSize(const std::string& name)
    : Filter(name, true), _string("string", this), _size("size", this)
{
    _size.data() = CvxMatrixXd::Zero(1, 1);
}

void FilterStringSize::processData()
{
    if (!_string.updateData())
        return;
    const double when = _string.getWhen();
    // Bytes are counted, so a character that takes several bytes, as in UTF-8, adds more than 1.
    sendNumber(_size, static_cast<double>(_string.data(true).size()), when);
}

FilterSubString::FilterSubString(const std::string& name)
    : Filter(name, true), _in("stringIn", this), _out("stringOut", this),
      _position("position", &properties()), _length("length", &properties())
{
    setRange(_position, 0, 4095, 1, 0);
    setRange(_length, 1, 4095, 1, 4);
}

void FilterSubString::processData()
{
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const std::string& text = _in.data(true);
    const auto position = static_cast<std::size_t>(_position.get());
    const auto length = static_cast<std::size_t>(_length.get());
    // std::string::assign throws for a position past the end. A position equal to the size would
    // be legal but give an empty text, and it sends nothing here either.
    if (position >= text.size())
        return;
    // The length is cut at the end of the text: "hello" with position 3 and length 4 gives "lo".
    _out.data().assign(text, position, length);
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
