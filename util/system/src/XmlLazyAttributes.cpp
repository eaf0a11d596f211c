/*
 * Turns the names and attributes that expat reports for a start tag into a SAX startElement event,
 * copying an attribute's value only when it is first read. LazyNamespacePrefixes splits the names
 * and fills one LazyAttributes object, which it reuses for each element. Values point into expat's
 * memory until they are read, so a handler must read them during the event and copy what it wants
 * to keep.
 */
#include "XmlLazyAttributes.h"

#include <Poco/Exception.h>
#include <Poco/SAX/ContentHandler.h>

#include <string>

namespace Util
{
namespace System
{
namespace Xml
{
namespace Private
{
namespace
{

using Poco::XML::XMLString;

const XMLString NoAttributeValue;
// What SAX calls every attribute that no DTD declares.
const XMLString UndeclaredType = "CDATA";

// Prefix p and local name a give p:a; an empty prefix gives just a, with no colon.
void joinQualifiedName(const XMLString& prefix, const XMLString& localName, XMLString& qname)
{
    qname.clear();
    if (!prefix.empty())
    {
        qname.append(prefix);
        qname.append(1, ':');
    }
    qname.append(localName);
}

} // namespace

LazyAttributes::Attribute* LazyAttributes::reset(std::size_t count)
{
    // The array grows but does not shrink, so its strings keep their memory between elements.
    // After five attributes and then two, it still holds five entries and _count is 2; entries
    // from _count on are stale.
    if (_attributes.size() < count)
        _attributes.resize(count);
    _count = count;
    // Without this, valueOf() would return the value an earlier element left in the same entry.
    for (std::size_t i = 0; i < count; ++i)
        _attributes[i].copied = false;
    return _attributes.data();
}

const LazyAttributes::Attribute& LazyAttributes::at(int i) const
{
    // Checks against _count, not the array's size, to keep stale entries out of reach.
    if (i < 0 || static_cast<std::size_t>(i) >= _count)
        throw Poco::RangeException("attribute index " + std::to_string(i));
    return _attributes[static_cast<std::size_t>(i)];
}

const XMLString& LazyAttributes::valueOf(const Attribute& attribute) const
{
    if (!attribute.copied)
    {
        // Reads expat's null-terminated text, valid only while the start event runs; later calls
        // return the copy.
        attribute.value.assign(attribute.raw);
        attribute.copied = true;
    }
    return attribute.value;
}

int LazyAttributes::getIndex(const XMLString& qname) const
{
    for (std::size_t i = 0; i < _count; ++i)
        if (_attributes[i].qname == qname)
            return static_cast<int>(i);
    return -1;
}

int LazyAttributes::getIndex(const XMLString& uri, const XMLString& localName) const
{
    for (std::size_t i = 0; i < _count; ++i)
        if (_attributes[i].uri == uri && _attributes[i].localName == localName)
            return static_cast<int>(i);
    return -1;
}

int LazyAttributes::getLength() const
{
    return static_cast<int>(_count);
}

const XMLString& LazyAttributes::getLocalName(int i) const
{
    return at(i).localName;
}

const XMLString& LazyAttributes::getQName(int i) const
{
    return at(i).qname;
}

const XMLString& LazyAttributes::getType(int i) const
{
    // Called for its range check alone, so a bad index throws here as in the other getters.
    at(i);
    return UndeclaredType;
}

const XMLString& LazyAttributes::getType(const XMLString&) const
{
    return UndeclaredType;
}

const XMLString& LazyAttributes::getType(const XMLString&, const XMLString&) const
{
    return UndeclaredType;
}

const XMLString& LazyAttributes::getValue(int i) const
{
    return valueOf(at(i));
}

const XMLString& LazyAttributes::getValue(const XMLString& qname) const
{
    const int i = getIndex(qname);
    // A missing attribute and one with an empty value both give empty text; getIndex() tells them
    // apart, with -1 for the missing one.
    return i < 0 ? NoAttributeValue : valueOf(at(i));
}

const XMLString& LazyAttributes::getValue(const XMLString& uri, const XMLString& localName) const
{
    const int i = getIndex(uri, localName);
    return i < 0 ? NoAttributeValue : valueOf(at(i));
}

const XMLString& LazyAttributes::getURI(int i) const
{
    return at(i).uri;
}

void LazyNamespacePrefixes::startElement(const Poco::XML::XMLChar* name,
                                         const Poco::XML::XMLChar** atts, int,
                                         Poco::XML::ContentHandler* handler)
{
    std::size_t count = 0;
    // atts holds name and value pairs ended by a null name: id, 7, null counts as 1. Counting
    // here, instead of using the number passed in, also takes in attributes defaulted by the DTD,
    // which that number leaves out.
    while (atts[2 * count])
        ++count;
    LazyAttributes::Attribute* attribute = _attributes.reset(count);
    for (std::size_t i = 0; i < count; ++i, ++attribute)
    {
        splitName(atts[2 * i], attribute->uri, attribute->localName, attribute->prefix);
        joinQualifiedName(attribute->prefix, attribute->localName, attribute->qname);
        // Keeps just the pointer; valueOf() makes the copy if the handler asks for the value.
        attribute->raw = atts[2 * i + 1];
    }
    splitName(name, _uri, _local, _prefix);
    joinQualifiedName(_prefix, _local, _qname);
    handler->startElement(_uri, _local, _qname, _attributes);
}

} // namespace Private
} // namespace Xml
} // namespace System
} // namespace Util
