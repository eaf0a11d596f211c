// The fields of the text form: dates, numbers and the remaining length of a
// stream, which bounds what counts read from a file may allocate. A word or
// number of a file from elsewhere can be any length, so those that are kept
// are read up to a limit.
#pragma once

#include <Poco/DateTime.h>
#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

namespace SensorFile
{

// A text field past its limit; the message begins with the field's line.
POCO_DECLARE_EXCEPTION(, FieldLimitException, Poco::DataFormatException)

// A name or a type, and the text of a value, which no file of the format needs
// longer; a number of 15 significant digits needs far less than the limit of
// the sample frequency.
constexpr std::size_t kMaxFieldLength = 4096;
constexpr std::size_t kMaxFrequencyLength = 64;

// "dd/mm/yyyy" TAB "hh:mm:ss".
std::string formatTextDate(const Poco::DateTime& value);
// Day, separator, month, separator, year, then hour, minute and second the
// same way. False, with value unchanged, when the tokens do not read; an
// impossible date throws the date library's exception.
bool readTextDate(std::istream& in, Poco::DateTime& value);
// 15 significant digits in the general notation.
std::string formatGeneral(double value);
// Fixed-notation text without trailing zeros after the decimal point, nor a
// decimal point left at the end.
void trimFraction(std::string& text);
// A blank-separated word as >> reads it, of which only the first keep
// characters are kept: a word of a file from elsewhere can be any length.
bool readWord(std::istream& in, std::string& word, std::size_t keep);
// Skips count blank-separated words, keeping nothing of them.
void skipWords(std::istream& in, int count);
// A blank-separated word kept whole; FieldLimitException "line <n>: <what>
// longer than <limit> bytes" once it goes past limit, with the rest unread.
bool readLimitedWord(std::istream& in, std::string& word, std::size_t limit, const char* what);

enum class NumberRead
{
    Read,
    None,    // no number there: the stream failed, as with >>
    TooLong, // more than the limit of characters: nothing is read after them
};
// A float or double as >> reads it (in the C locale), of at most limit
// characters.
template <typename T> NumberRead readNumber(std::istream& in, T& value, std::size_t limit);
// As readNumber, but FieldLimitException "line <n>: <what> longer than
// <limit> characters" past the limit; false when no number is there.
bool readLimitedNumber(std::istream& in, double& value, std::size_t limit, const char* what);

// The line the stream stands on, counted from 1; 0 when it cannot seek.
std::uint64_t lineAt(std::istream& stream);
// FieldLimitException "line <n>: <reason>".
[[noreturn]] void refuseAtLine(std::istream& stream, const std::string& reason);
// Bytes left to read; 0 once the stream has failed or hit its end, and the
// largest value when the stream cannot tell.
std::uint64_t remainingBytes(std::istream& in);

} // namespace SensorFile
