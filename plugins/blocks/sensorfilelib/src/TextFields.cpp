#include "SensorFile/TextFields.h"

#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>

namespace SensorFile
{

std::string formatTextDate(const Poco::DateTime& value)
{
    char text[64];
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
    if (!in)
        return false;
    value = Poco::DateTime(year, month, day, hour, minute, second);
    return true;
}

std::string formatGeneral(double value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(15);
    text << value;
    return text.str();
}

void trimFraction(std::string& text)
{
    if (text.find('.') == std::string::npos)
        return;
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
}

bool readWord(std::istream& in, std::string& word, std::size_t keep)
{
    word.clear();
    const std::istream::sentry sentry(in); // skips white space as >> does
    if (!sentry)
        return false;
    const auto& types = std::use_facet<std::ctype<char>>(in.getloc());
    std::streambuf& buffer = *in.rdbuf();
    std::size_t length = 0;
    for (int c = buffer.sgetc();; c = buffer.snextc(), ++length)
    {
        if (c == std::char_traits<char>::eof())
        {
            in.setstate(std::ios::eofbit);
            break;
        }
        if (types.is(std::ctype_base::space, static_cast<char>(c)))
            break;
        if (word.size() < keep)
            word.push_back(static_cast<char>(c));
    }
    if (length == 0)
        in.setstate(std::ios::failbit);
    return length != 0;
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
