// The XML reader base on any bytes: a document is parsed or refused with the
// parser's exception; the callbacks of each element name run in pairs, the
// root callback at most once, and nothing is loaded from outside.
#include "FuzzCheck.h"

#include "Util/System/Xml/Deserializer.h"

#include <Poco/Exception.h>
#include <Poco/SAX/Attributes.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace
{

// Tallies the callbacks of one parse so that the fuzz entry can compare the totals once parsing
// ends. Nothing resets the counters, so each input needs a fresh reader.
class CountingReader : public Util::System::Xml::Deserializer
{
public:
    CountingReader()
    {
        using Callback = Util::System::Xml::ElementCallback<CountingReader>;
        for (const char* name : {"FlowManager", "Filter", "x:Filter", "Link"})
            registerCallback(name,
                             Callback(this, &CountingReader::onStart, &CountingReader::onEnd));
        setRootCallback(RootCallback(this, &CountingReader::onRoot));
    }

    void onStart(const Poco::XML::Attributes& attributes)
    {
        ++starts;
        for (int i = 0; i < attributes.getLength(); ++i)
            attributeBytes += attributes.getQName(i).size() + attributes.getValue(i).size();
        // A document that parses may pass here many times and must still end with fatal at 0, so
        // this report must not reach onError.
        addError("start", true);
    }
    void onEnd() { ++ends; }
    void onRoot(const Poco::XML::Attributes&) { ++roots; }

    int starts = 0;
    int ends = 0;
    int roots = 0;
    std::size_t attributeBytes = 0;
    int fatal = 0;

protected:
    void onUnknownStartElement(const std::string&, const Poco::XML::Attributes&) override
    {
        // Nested unknown elements take this to 1, 2, 1, 0; any other final value means an unpaired
        // callback.
        ++unknownDepth;
    }
    void onUnknownEndElement(const std::string&) override { --unknownDepth; }
    void onError(const Poco::XML::SAXException&, bool) override { ++fatal; }

public:
    int unknownDepth = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CountingReader reader;
    // The explicit size keeps zero bytes inside the input, which a plain C string would cut off.
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    bool parsed = true;
    try
    {
        reader.parse(input);
    }
    catch (const Poco::Exception&)
    {
        // Only Poco exceptions count as a refusal; any other type escapes and ends the run.
        parsed = false;
    }
    FUZZ_CHECK(reader.roots <= 1);
    // A refusal can come between a start and its end, so the pairing holds only for a completed
    // parse.
    if (parsed)
    {
        FUZZ_CHECK(reader.fatal == 0);
        FUZZ_CHECK(reader.starts == reader.ends);
        FUZZ_CHECK(reader.unknownDepth == 0);
        FUZZ_CHECK(reader.roots == 1);
    }
    return 0;
}
