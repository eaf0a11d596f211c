// The attributes of one element as expat hands them over, with each value
// copied out only when a handler asks for it: a reader that skips an
// attribute of many megabytes never pays for a copy of it. Names are split
// as Poco's parser splits them, so handlers see the same attributes.
#pragma once

#include <Poco/SAX/Attributes.h>
#include <Poco/XML/NamespaceStrategy.h>

#include <cstddef>
#include <vector>

namespace Util
{
namespace System
{
namespace Xml
{
namespace Private
{

class LazyAttributes : public Poco::XML::Attributes
{
public:
    using XMLString = Poco::XML::XMLString;

    struct Attribute
    {
        XMLString uri;
        XMLString localName;
        XMLString prefix;
        XMLString qname;
        // expat's text, valid while the element's start event lasts.
        const char* raw = nullptr;
        mutable XMLString value;
        mutable bool copied = false;
    };

    // Room for count attributes, whose names the caller fills in.
    Attribute* reset(std::size_t count);

    int getIndex(const XMLString& qname) const override;
    int getIndex(const XMLString& uri, const XMLString& localName) const override;
    int getLength() const override;
    const XMLString& getLocalName(int i) const override;
    const XMLString& getQName(int i) const override;
    const XMLString& getType(int i) const override;
    const XMLString& getType(const XMLString& qname) const override;
    const XMLString& getType(const XMLString& uri, const XMLString& localName) const override;
    const XMLString& getValue(int i) const override;
    const XMLString& getValue(const XMLString& qname) const override;
    const XMLString& getValue(const XMLString& uri, const XMLString& localName) const override;
    const XMLString& getURI(int i) const override;

private:
    const Attribute& at(int i) const;
    const XMLString& valueOf(const Attribute& attribute) const;

    // Kept from element to element, so their strings keep their room.
    std::vector<Attribute> _attributes;
    std::size_t _count = 0;
};

// Poco's handling of namespace prefixes, with the attributes above.
class LazyNamespacePrefixes : public Poco::XML::NamespacePrefixesStrategy
{
public:
    void startElement(const Poco::XML::XMLChar* name, const Poco::XML::XMLChar** atts,
                      int specifiedCount, Poco::XML::ContentHandler* handler) override;

private:
    LazyAttributes _attributes;
    Poco::XML::XMLString _uri;
    Poco::XML::XMLString _local;
    Poco::XML::XMLString _prefix;
    Poco::XML::XMLString _qname;
};

} // namespace Private
} // namespace Xml
} // namespace System
} // namespace Util
