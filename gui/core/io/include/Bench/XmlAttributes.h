// Attributes of the XML documents the GUI core writes: texts are checked
// before they go in, since the printer would cut a text that is not UTF-8
// short and stop half-way at a character XML cannot hold.
#pragma once

#include "Bench/Export.h"

#include <QString>

#include <string>

namespace Poco
{
namespace XML
{
class Element;
}
} // namespace Poco

namespace Bench
{
namespace Xml
{

// Poco::DataFormatException "Invalid UTF-8 encoding: attribute 'value' of
// Property 'Gain'" for a text that is not UTF-8, "Invalid XML character
// U+0007 in attribute ..." for one that XML cannot hold even as a reference.
BENCH_CORE_API void setText(Poco::XML::Element& node, const std::string& attribute,
                            const std::string& value);
BENCH_CORE_API void setText(Poco::XML::Element& node, const std::string& attribute,
                            const QString& value);
// "true" or "false".
BENCH_CORE_API void setBool(Poco::XML::Element& node, const std::string& attribute, bool value);
// Decimal, with a minus sign when negative.
BENCH_CORE_API void setNumber(Poco::XML::Element& node, const std::string& attribute, int value);

// Made by the parent's document and appended at once, so that a failure
// while filling it leaves it in place.
BENCH_CORE_API Poco::XML::Element& appendChild(Poco::XML::Element& parent, const std::string& tag);

} // namespace Xml
} // namespace Bench
