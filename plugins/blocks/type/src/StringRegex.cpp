/*
 * Searches each input text with a compiled pattern and sends the matched text together with a 1 or
 * 0 for found or not. A change of any of the four properties runs compile, which replaces the
 * shared expression. processData uses that expression and does nothing while there is none.
 */
#include "Weft/Blocks/StringRegex.h"

#include "Weft/Blocks/BlockLog.h"

#include <Poco/Exception.h>
#include <Poco/RegularExpression.h>

namespace Weft
{
namespace Blocks
{

FilterStringRegex::FilterStringRegex(const std::string& name)
    : Filter(name, true), _subject("subject", this), _matches("matches", this),
      _capture("capture", this), _pattern("pattern", &properties()),
      _caseless("caseless", &properties()), _utf8("utf8", &properties()),
      _ungreedy("ungreedy", &properties())
{
    // Sized here because processData writes element (0, 0) without resizing.
    _matches.data() = CvxMatrixXd::Zero(1, 1);
    const Core::AbstractProperty::ChangeCallback compileAgain(this, &FilterStringRegex::compile);
    _pattern.setCallback(compileAgain);
    _caseless.setCallback(compileAgain);
    _utf8.setCallback(compileAgain);
    _ungreedy.setCallback(compileAgain);
}

FilterStringRegex::~FilterStringRegex() = default;

void FilterStringRegex::compile()
{
    // Dropped first, so that a pattern that fails to compile leaves no expression instead of the
    // previous one.
    _expression.reset();
    // The dot also matches line breaks, and $ matches only at the very end, not before a final
    // line break.
    int options = Poco::RegularExpression::RE_DOTALL | Poco::RegularExpression::RE_DOLLAR_ENDONLY;
    if (_caseless.get())
        options |= Poco::RegularExpression::RE_CASELESS;
    if (_utf8.get())
        options |= Poco::RegularExpression::RE_UTF8;
    if (_ungreedy.get())
        options |= Poco::RegularExpression::RE_UNGREEDY;
    const std::string pattern = _pattern.get();
    try
    {
        _expression = std::make_unique<Poco::RegularExpression>(pattern, options, true);
    }
    catch (const Poco::RegularExpressionException& e)
    {
        throw Poco::RegularExpressionException("Invalid pattern '" + pattern + "'", e.message());
    }
}

void FilterStringRegex::processData()
{
    if (!_expression || !_subject.updateData())
        return;
    const double when = _subject.getWhen();
    const std::string& subject = _subject.data(true);
    std::string capture;
    int found = 0;
    try
    {
        found = _expression->extract(subject, capture);
    }
    catch (const Poco::Exception& e)
    {
        // Bad input (invalid UTF-8, the match limit) must not stop the flow.
        logBlockError(*this, e.displayText());
        return;
    }
    // Without a match the capture is empty, and it is still sent, along with a 0.
    _capture.data().swap(capture);
    _capture.flush(when);
    _matches.data()(0, 0) = found > 0 ? 1.0 : 0.0;
    _matches.flush(when);
}

} // namespace Blocks
} // namespace Weft
