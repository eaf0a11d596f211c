#include "QtUtil/RangeValue.h"

#include <Poco/Exception.h>

#include <limits>

namespace QtUtil
{
namespace RangeText
{

namespace
{

// False when the text ends before c.
bool skipPast(std::istream& in, char c)
{
    in.ignore(std::numeric_limits<std::streamsize>::max(), c);
    return !in.eof();
}

void readBound(std::istream& in, double& bound, const char* which)
{
    if (!Weft::Core::Private::readValue(in, bound))
        throw Poco::DataFormatException(std::string("Range list entry without its ") + which +
                                        " bound");
}

} // namespace

std::string valueText(const std::string& value)
{
    return value;
}

std::string valueText(const QColor& value)
{
    std::string text;
    Weft::Core::PropertyTextForm<QColor>::write(value, text);
    return text;
}

void readValueText(const std::string& text, std::string& value)
{
    value = text;
}

void readValueText(const std::string& text, QColor& value)
{
    Weft::Core::PropertyTextForm<QColor>::read(text, value);
}

void writeEntry(std::ostream& out, const std::string& value, double min, double max)
{
    out << '{';
    for (char c : value)
    {
        out << c;
        if (c == ';')
            out << ';';
    }
    out << ';' << min << ';' << max << '}';
}

void readEntry(std::istream& in, std::string& value, double& min, double& max)
{
    if (!skipPast(in, '{'))
        throw Poco::DataFormatException("Range list entry without '{'");
    value.clear();
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get())
    {
        if (c == ';')
        {
            if (in.peek() != ';')
                break;
            in.get();
        }
        value += static_cast<char>(c);
    }
    readBound(in, min, "first");
    skipPast(in, ';');
    readBound(in, max, "second");
    skipPast(in, '}');
}

bool skipSeparator(std::istream& in)
{
    if (!skipPast(in, ',') || !skipPast(in, ' '))
        return false;
    return in.peek() != std::char_traits<char>::eof();
}

} // namespace RangeText

} // namespace QtUtil

namespace Weft
{
namespace Core
{

template class ValueProperty<std::vector<QtUtil::RangeValue<QColor>>>;
template class VectorProperty<QtUtil::RangeValue<QColor>>;
template class ValueProperty<std::vector<QtUtil::RangeValue<std::string>>>;
template class VectorProperty<QtUtil::RangeValue<std::string>>;

} // namespace Core
} // namespace Weft
