// One SAX parse of a document that comes from outside (a file, the
// clipboard): what it points to is never fetched (no external entity, no
// external DTD) and entity expansion is bounded, so an entity bomb ends the
// parse with a fatal error instead of eating the memory.
#pragma once

#include "Util/System/Export.h"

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

// The handler gets every SAX event (namespaces and prefixes on); the locator
// the parser hands it dies with the parser, so locator is reset on return.
// The parser's exception for malformed XML reaches the caller.
UTIL_SYSTEM_API void parseUntrusted(std::istream& input, Poco::XML::DefaultHandler& handler,
                                    const Poco::XML::Locator*& locator);

} // namespace Xml
} // namespace System
} // namespace Util
