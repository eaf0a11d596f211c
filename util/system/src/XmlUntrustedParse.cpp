#include "Util/System/Xml/UntrustedParse.h"

#include "XmlExpatReader.h"

#include <Poco/XML/XMLException.h>

#include <string>

namespace Util
{
namespace System
{
namespace Xml
{
namespace
{

// Once expansion has produced this many bytes, it may not make the document
// more than this many times bigger; our own files use no entities of their own.
const float MaximumAmplification = 20.0f;
const unsigned long long AmplificationThreshold = 1048576;

std::string readWhole(std::istream& input, std::size_t maximumSize)
{
    std::string document;
    char chunk[65536];
    while (input.read(chunk, sizeof(chunk)) || input.gcount() > 0)
    {
        const auto count = static_cast<std::size_t>(input.gcount());
        if (document.size() + count > maximumSize)
            throw Poco::XML::XMLException("Document larger than " + std::to_string(maximumSize) +
                                          " bytes");
        document.append(chunk, count);
    }
    return document;
}

} // namespace

void parseUntrusted(std::istream& input, Poco::XML::DefaultHandler& handler,
                    const Poco::XML::Locator*& locator, std::size_t maximumSize)
{
    const std::string document = readWhole(input, maximumSize);
    Private::ExpatReader reader(handler, MaximumAmplification, AmplificationThreshold);
    struct LocatorReset
    {
        ~LocatorReset() { locator = nullptr; }
        const Poco::XML::Locator*& locator;
    } reset{locator};
    reader.parse(document);
}

} // namespace Xml
} // namespace System
} // namespace Util
