#include "Bench/XmlAttributes.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>

#include <cstdio>

namespace Bench
{
namespace Xml
{

namespace
{

using Poco::XML::Element;

const long ValidText = -1;
const long NotUtf8 = -2;

bool isXmlCharacter(unsigned long c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// ValidText, NotUtf8, or the first character that XML cannot hold, even as
// a character reference.
long checkText(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end)
    {
        const unsigned char lead = *p;
        int extra = 0;
        unsigned long c = lead;
        unsigned long least = 0;
        if (lead >= 0x80)
        {
            if ((lead & 0xE0) == 0xC0)
                extra = 1, c = lead & 0x1F, least = 0x80;
            else if ((lead & 0xF0) == 0xE0)
                extra = 2, c = lead & 0x0F, least = 0x800;
            else if ((lead & 0xF8) == 0xF0)
                extra = 3, c = lead & 0x07, least = 0x10000;
            else
                return NotUtf8;
        }
        if (end - p <= extra)
            return NotUtf8;
        for (int k = 1; k <= extra; ++k)
        {
            if ((p[k] & 0xC0) != 0x80)
                return NotUtf8;
            c = (c << 6) | (p[k] & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are no UTF-8.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return NotUtf8;
        if (!isXmlCharacter(c))
            return static_cast<long>(c);
        p += extra + 1;
    }
    return ValidText;
}

// "attribute 'value' of Property 'Gain'": where a refused text was going.
std::string placeOf(const Element& node, const std::string& attribute)
{
    std::string place = "attribute '" + attribute + "' of " + node.tagName();
    if (attribute != "name" && node.hasAttribute("name"))
        place += " '" + node.getAttribute("name") + "'";
    return place;
}

} // namespace

void setText(Element& node, const std::string& attribute, const std::string& value)
{
    const long fault = checkText(value);
    if (fault == NotUtf8)
        throw Poco::DataFormatException("Invalid UTF-8 encoding: " + placeOf(node, attribute));
    if (fault != ValidText)
    {
        char code[16];
        std::snprintf(code, sizeof(code), "U+%04lX", static_cast<unsigned long>(fault));
        throw Poco::DataFormatException("Invalid XML character " + std::string(code) + " in " +
                                        placeOf(node, attribute));
    }
    node.setAttribute(attribute, value);
}

void setText(Element& node, const std::string& attribute, const QString& value)
{
    setText(node, attribute, value.toUtf8().toStdString());
}

void setBool(Element& node, const std::string& attribute, bool value)
{
    node.setAttribute(attribute, value ? "true" : "false");
}

void setNumber(Element& node, const std::string& attribute, int value)
{
    node.setAttribute(attribute, Poco::NumberFormatter::format(value));
}

Element& appendChild(Element& parent, const std::string& tag)
{
    Poco::AutoPtr<Element> child = parent.ownerDocument()->createElement(tag);
    parent.appendChild(child);
    return *child;
}

} // namespace Xml
} // namespace Bench
