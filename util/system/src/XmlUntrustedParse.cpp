#include "Util/System/Xml/UntrustedParse.h"

#include <Poco/SAX/DefaultHandler.h>
#include <Poco/SAX/InputSource.h>
#include <Poco/SAX/SAXParser.h>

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
const char* const MaximumAmplification = "20.0";
const char* const AmplificationThreshold = "1048576";

} // namespace

void parseUntrusted(std::istream& input, Poco::XML::DefaultHandler& handler,
                    const Poco::XML::Locator*& locator)
{
    Poco::XML::SAXParser parser;
    parser.setFeature(Poco::XML::XMLReader::FEATURE_NAMESPACES, true);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_NAMESPACE_PREFIXES, true);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_GENERAL_ENTITIES, false);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_PARAMETER_ENTITIES, false);
    parser.setProperty(Poco::XML::SAXParser::PROPERTY_BLA_MAXIMUM_AMPLIFICATION,
                       Poco::XML::XMLString(MaximumAmplification));
    parser.setProperty(Poco::XML::SAXParser::PROPERTY_BLA_ACTIVATION_THRESHOLD,
                       Poco::XML::XMLString(AmplificationThreshold));
    parser.setEntityResolver(&handler);
    parser.setDTDHandler(&handler);
    parser.setContentHandler(&handler);
    parser.setErrorHandler(&handler);
    Poco::XML::InputSource source(input);
    struct LocatorReset
    {
        ~LocatorReset() { locator = nullptr; }
        const Poco::XML::Locator*& locator;
    } reset{locator};
    parser.parse(&source);
}

} // namespace Xml
} // namespace System
} // namespace Util
