// Interface of a writer that appends the XML form of a T under a parent element.
// A writer derives from one Serializer<T> per type it writes.
#pragma once

namespace Poco
{
namespace XML
{
class Element;
}
} // namespace Poco

namespace Util
{
namespace System
{
namespace Xml
{

template <class T> class Serializer
{
public:
    virtual void serialize(const T& object, Poco::XML::Element& parent) = 0;
    virtual ~Serializer() = default;
};

} // namespace Xml
} // namespace System
} // namespace Util
