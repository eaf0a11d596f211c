/*
 * Converts colours to and from their text form. The stream operators do the work, and
 * PropertyTextForm wraps them in string streams, so properties and streams share one format. Bad
 * text leaves by exception.
 */
#include "QtUtil/ColorText.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

std::ostream& operator<<(std::ostream& out, const QColor& color)
{
    // Full transparency drops the colour components: a red with alpha 0 is written as
    // "transparent" and comes back as black with alpha 0.
    if (color.alpha() == 0)
        return out << "transparent";
    if (color.alpha() == 255)
        return out << color.name().toStdString();
    // Room for "#", eight digits and the terminating null.
    char text[10];
    std::snprintf(text, sizeof(text), "#%02x%02x%02x%02x", color.alpha(), color.red(),
                  color.green(), color.blue());
    return out << text;
}

std::istream& operator>>(std::istream& in, QColor& color)
{
    std::string text;
    std::getline(in, text);
    if (text == "transparent")
    {
        color.setRgba(qRgba(0, 0, 0, 0));
        return in;
    }
    if (text.size() == 9 && text[0] == '#')
    {
        // Exactly eight digits: no sign, blank or "0x" slips through.
        const std::string digits = text.substr(1);
        if (!std::all_of(digits.begin(), digits.end(),
                         [](unsigned char c) { return std::isxdigit(c) != 0; }))
            throw Poco::DataFormatException("Invalid color format");
        // QRgb keeps alpha in its top byte, as the text does: "#80ff0000" gives alpha 128 and red
        // 255.
        color.setRgba(static_cast<QRgb>(std::stoul(digits, nullptr, 16)));
        return in;
    }
    const QString name = QString::fromStdString(text);
    if (!QColor::isValidColor(name))
        throw Poco::DataFormatException("invalid color format");
    color.setNamedColor(name);
    return in;
}

namespace Weft
{
namespace Core
{

void PropertyTextForm<QColor>::write(const QColor& value, std::string& text)
{
    std::ostringstream out;
    out << value;
    text = out.str();
}

void PropertyTextForm<QColor>::read(const std::string& text, QColor& value)
{
    std::istringstream in(text);
    QColor parsed;
    in >> parsed;
    value = parsed;
}

// Matches the extern template in the header, which keeps other units from instantiating it.
template class ValueProperty<QColor>;

} // namespace Core
} // namespace Weft
