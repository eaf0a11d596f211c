/*
 * Formats and reads the text fields of a sensor file: dates, words and numbers, the last two with
 * limits on their length. Words and numbers are taken straight from the stream buffer, which
 * allows a stop in the middle of an overlong field where >> would read on. The separator stays
 * unread, and a missing or malformed field sets the stream's fail flag. Fields over their limit
 * end in refuseAtLine(), except that readNumber() leaves the reaction to its caller.
 */
#include "SensorFile/TextFields.h"

#include <Poco/Bugcheck.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

namespace SensorFile
{

POCO_IMPLEMENT_EXCEPTION(FieldLimitException, Poco::DataFormatException, "Bad data format")

std::string formatTextDate(const Poco::DateTime& value)
{
    char text[64];
    // 15 March 2017, 9:05 gives 15/03/2017, a tab and 09:05:00; fractions of a second are dropped.
    std::snprintf(text, sizeof(text), "%02d/%02d/%d\t%02d:%02d:%02d", value.day(), value.month(),
                  value.year(), value.hour(), value.minute(), value.second());
    return text;
}

bool readTextDate(std::istream& in, Poco::DateTime& value)
{
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    char separator;
    in >> day >> separator >> month >> separator >> year;
    in >> hour >> separator >> minute >> separator >> second;
    // value keeps its old content when a field does not read. The separators are read but not
    // compared, so 15-03-2017 passes as well.
    if (!in)
        return false;
    value = Poco::DateTime(year, month, day, hour, minute, second);
    return true;
}

std::string formatGeneral(double value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // Fifteen significant digits print 0.1 + 0.2 as 0.3; in return, not every double reads back
    // bit for bit.
    text.precision(15);
    text << value;
    return text.str();
}

void trimFraction(std::string& text)
{
    // 2.500 becomes 2.5 and 3.000 becomes 3; without a point the zeros of 100 belong to the number
    // and stay.
    if (text.find('.') == std::string::npos)
        return;
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
}

namespace
{

// Reads a blank-separated word as >> does, keeping its first keep characters;
// stops once more than stop characters were read. The count of characters read.
std::size_t scanWord(std::istream& in, std::string& word, std::size_t keep, std::size_t stop)
{
    word.clear();
    const std::istream::sentry sentry(in); // skips white space as >> does
    if (!sentry)
        return 0;
    const auto& types = std::use_facet<std::ctype<char>>(in.getloc());
    std::streambuf& buffer = *in.rdbuf();
    std::size_t length = 0;
    // With stop at 4, abcdef ends the loop at length 5: one character past the limit is enough to
    // tell the caller that the word is too long.
    for (int c = buffer.sgetc(); length <= stop; c = buffer.snextc(), ++length)
    {
        if (c == std::char_traits<char>::eof())
        {
            in.setstate(std::ios::eofbit);
            break;
        }
        // sgetc() and snextc() only look at the next character, so the blank stays in the stream.
        if (types.is(std::ctype_base::space, static_cast<char>(c)))
            break;
        if (word.size() < keep)
            word.push_back(static_cast<char>(c));
    }
    if (length == 0)
        in.setstate(std::ios::failbit);
    return length;
}

// Whether c continues the number text[0, length) as >> of a float reads it:
// a sign, digits with one decimal point, then an exponent after a digit.
bool continuesNumber(const char* text, std::size_t length, char c, bool& digits, bool& point,
                     bool& exponent)
{
    if (c >= '0' && c <= '9')
        digits = true;
    else if (c == '+' || c == '-')
        return length == 0 || (exponent && (text[length - 1] == 'e' || text[length - 1] == 'E'));
    else if (c == '.' && !point && !exponent)
        point = true;
    else if ((c == 'e' || c == 'E') && digits && !exponent)
        exponent = true;
    else
        return false;
    return true;
}

locale_t cLocale()
{
    // Made once and kept for the life of the program. Plain strtod() follows the process locale,
    // and one with a decimal comma would stop at the point in 1.5.
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// The unnamed last parameter only picks the overload. A float has its own, so that it is rounded
// once and not a second time by way of double.
double parse(const char* text, char** end, double)
{
    return ::strtod_l(text, end, cLocale());
}

float parse(const char* text, char** end, float)
{
    return ::strtof_l(text, end, cLocale());
}

} // namespace

bool readWord(std::istream& in, std::string& word, std::size_t keep)
{
    return scanWord(in, word, keep, std::numeric_limits<std::size_t>::max() - 1) != 0;
}

bool readLimitedWord(std::istream& in, std::string& word, std::size_t limit, const char* what)
{
    const std::size_t length = scanWord(in, word, limit, limit);
    if (length <= limit)
        return length != 0;
    refuseAtLine(in, std::string(what) + " longer than " + std::to_string(limit) + " bytes");
}

template <typename T> NumberRead readNumber(std::istream& in, T& value, std::size_t limit)
{
    // text has room for kMaxFieldLength characters and the closing zero; a larger limit would
    // overrun it.
    poco_assert(limit <= kMaxFieldLength);
    const std::istream::sentry sentry(in);
    if (!sentry)
        return NumberRead::None;
    char text[kMaxFieldLength + 1];
    std::size_t length = 0;
    bool digits = false, point = false, exponent = false;
    std::streambuf& buffer = *in.rdbuf();
    for (int c = buffer.sgetc();; c = buffer.snextc())
    {
        if (c == std::char_traits<char>::eof())
        {
            in.setstate(std::ios::eofbit);
            break;
        }
        if (!continuesNumber(text, length, static_cast<char>(c), digits, point, exponent))
            break;
        // Here the stream is not marked as failed and value is untouched: readTextNumber() then
        // sets the flag itself, and readLimitedNumber() throws.
        if (length == limit)
            return NumberRead::TooLong;
        text[length++] = static_cast<char>(c);
    }
    text[length] = '\0';
    // As >>: what does not convert whole reads as 0, beyond the type's range
    // as its largest value, and fails the stream.
    char* end = text;
    value = length == 0 ? T(0) : parse(text, &end, T());
    // 1e converts only as far as the e and so reads as 0; 1e400 is beyond a double and gives the
    // largest one. Both fail the stream.
    if (end != text + length || length == 0)
        value = T(0);
    else if (std::isinf(value))
        value = std::copysign(std::numeric_limits<T>::max(), value);
    else
        return NumberRead::Read;
    in.setstate(std::ios::failbit);
    return NumberRead::None;
}

// The template's body is in this source, so other sources can link only against these two types.
template NumberRead readNumber<double>(std::istream&, double&, std::size_t);
template NumberRead readNumber<float>(std::istream&, float&, std::size_t);

bool readLimitedNumber(std::istream& in, double& value, std::size_t limit, const char* what)
{
    const NumberRead read = readNumber(in, value, limit);
    if (read == NumberRead::TooLong)
        refuseAtLine(in,
                     std::string(what) + " longer than " + std::to_string(limit) + " characters");
    return read == NumberRead::Read;
}

std::uint64_t lineAt(std::istream& stream)
{
    // tellg() gives -1 on a failed stream, so the flags are cleared first. The count then reads
    // exactly up to the old position and leaves the stream there; 0 stands for a stream that
    // cannot be positioned.
    stream.clear();
    const std::istream::pos_type here = stream.tellg();
    if (here == std::istream::pos_type(-1) || !stream.seekg(0))
        return 0;
    std::uint64_t line = 1;
    char chunk[65536];
    std::streamoff left = here;
    while (left > 0 && stream.read(chunk, std::min<std::streamoff>(left, sizeof chunk)))
    {
        const std::streamsize count = stream.gcount();
        line += static_cast<std::uint64_t>(std::count(chunk, chunk + count, '\n'));
        left -= count;
    }
    return line;
}

void refuseAtLine(std::istream& stream, const std::string& reason)
{
    throw FieldLimitException("line " + std::to_string(lineAt(stream)) + ": " + reason);
}

void skipWords(std::istream& in, int count)
{
    std::string none;
    for (int i = 0; i < count; ++i)
        readWord(in, none, 0);
}

std::uint64_t remainingBytes(std::istream& in)
{
    if (!in.good())
        return 0;
    const std::istream::pos_type here = in.tellg();
    // An unknown size gives the largest number, so a caller that checks a count against it meets
    // no bound.
    if (here == std::istream::pos_type(-1))
        return std::numeric_limits<std::uint64_t>::max();
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    in.seekg(here);
    if (end == std::istream::pos_type(-1) || end < here)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(end - here);
}

} // namespace SensorFile
