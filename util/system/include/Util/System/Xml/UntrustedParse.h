// One SAX parse of a document that comes from outside (a file, the
// clipboard): what it points to is never fetched (no external entity, no
// external DTD) and entity expansion is bounded, so an entity bomb ends the
// parse with a fatal error instead of eating the memory. The document is
// read whole and parsed in one pass, so time grows linearly with its size.
#pragma once

#include "Util/System/Export.h"

#include <cstddef>
#include <istream>

namespace Poco
{
namespace XML
{
class DefaultHandler;
class Locator;
} // namespace XML
} // namespace Poco

namespace Util
{
namespace System
{
namespace Xml
{

// A document of more bytes than this is refused before it is parsed.
constexpr std::size_t MaximumUntrustedSize = std::size_t(1) << 30;

// The handler gets the content and error events (namespaces and prefixes
// on); the locator the parser hands it dies with the parser, so locator is
// reset on return. The parser's exception for malformed XML reaches the
// caller; a document over maximumSize raises Poco::XML::XMLException.
UTIL_SYSTEM_API void parseUntrusted(std::istream& input, Poco::XML::DefaultHandler& handler,
                                    const Poco::XML::Locator*& locator,
                                    std::size_t maximumSize = MaximumUntrustedSize);

} // namespace Xml
} // namespace System
} // namespace Util
