/*
 * Walks a string's bytes as UTF-8 and stops at the first one it cannot accept: malformed bytes
 * give TextIsNotUtf8, a well-formed character that XML 1.0 cannot hold gives its own code point,
 * and reaching the end, at once for an empty string, gives TextIsWritable.
 */
#include "Util/System/Xml/TextCheck.h"

namespace Util
{
namespace System
{
namespace Xml
{

namespace
{

bool isXmlCharacter(unsigned long c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

long findUnwritableText(const std::string& text)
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
            // least is the smallest code point that needs this many bytes: C1 81 decodes to 0x41,
            // which is below 0x80, so it is refused.
            if ((lead & 0xE0) == 0xC0)
                extra = 1, c = lead & 0x1F, least = 0x80;
            else if ((lead & 0xF0) == 0xE0)
                extra = 2, c = lead & 0x0F, least = 0x800;
            else if ((lead & 0xF8) == 0xF0)
                extra = 3, c = lead & 0x07, least = 0x10000;
            else
                return TextIsNotUtf8;
        }
        // end - p counts the lead byte too. With only E2 82 left, 2 <= 2 refuses the text before
        // p[2] is read past its end.
        if (end - p <= extra)
            return TextIsNotUtf8;
        for (int k = 1; k <= extra; ++k)
        {
            if ((p[k] & 0xC0) != 0x80)
                return TextIsNotUtf8;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (p[k] & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are no UTF-8.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return TextIsNotUtf8;
        if (!isXmlCharacter(c))
            return static_cast<long>(c);
        p += extra + 1;
    }
    return TextIsWritable;
}

} // namespace Xml
} // namespace System
} // namespace Util
