// The fields of the text form: dates, numbers and the remaining length of a
// stream, which bounds what counts read from a file may allocate.
#pragma once

#include <Poco/DateTime.h>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

namespace SensorFile
{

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
// Bytes left to read; 0 once the stream has failed or hit its end, and the
// largest value when the stream cannot tell.
std::uint64_t remainingBytes(std::istream& in);

} // namespace SensorFile
