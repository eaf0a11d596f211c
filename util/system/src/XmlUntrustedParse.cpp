#include "Util/System/Xml/UntrustedParse.h"

#include "XmlExpatReader.h"

#include <Poco/XML/XMLException.h>

#include <cstdint>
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

[[noreturn]] void refuseSize(std::size_t maximumSize)
{
    throw Poco::XML::XMLException("Document larger than " + std::to_string(maximumSize) + " bytes");
}

std::string readWhole(std::istream& input, std::size_t maximumSize)
{
    std::string document;
    char chunk[65536];
    while (input.read(chunk, sizeof(chunk)) || input.gcount() > 0)
    {
        const auto count = static_cast<std::size_t>(input.gcount());
        if (document.size() + count > maximumSize)
            refuseSize(maximumSize);
        document.append(chunk, count);
    }
    return document;
}

// The bytes from here to the end of a stream that can seek, else -1.
std::streamoff remainingSize(std::istream& input)
{
    const std::istream::pos_type here = input.tellg();
    if (here == std::istream::pos_type(-1))
        return -1;
    input.seekg(0, std::ios::end);
    const std::istream::pos_type end = input.tellg();
    input.clear();
    input.seekg(here);
    if (end == std::istream::pos_type(-1) || !input)
    {
        input.clear();
        return -1;
    }
    return end - here;
}

} // namespace

void parseUntrusted(std::istream& input, Poco::XML::DefaultHandler& handler,
                    const Poco::XML::Locator*& locator, std::size_t maximumSize)
{
    // A stream that tells its size is read once, straight into the parser's
    // buffer: a document of many megabytes costs no copy and no growing string.
    const std::streamoff size = remainingSize(input);
    if (size > 0 && static_cast<std::uint64_t>(size) > maximumSize)
        refuseSize(maximumSize);
    // An empty stream goes the plain way: the parser has no buffer of no bytes.
    const bool direct = size > 0;
    std::string document;
    if (!direct)
        document = readWhole(input, maximumSize);
    Private::ExpatReader reader(handler, MaximumAmplification, AmplificationThreshold);
    struct LocatorReset
    {
        ~LocatorReset() { locator = nullptr; }
        const Poco::XML::Locator*& locator;
    } reset{locator};
    if (!direct)
    {
        reader.parse(document);
        return;
    }
    char* buffer = reader.getBuffer(static_cast<std::size_t>(size));
    input.read(buffer, size);
    const auto length = static_cast<std::size_t>(input.gcount());
    // A stream that grew meanwhile: what follows comes as a second piece.
    const bool complete = input.peek() == std::istream::traits_type::eof();
    reader.parseBuffer(length, complete);
    if (!complete)
        reader.parse(readWhole(input, maximumSize - length));
}

} // namespace Xml
} // namespace System
} // namespace Util
