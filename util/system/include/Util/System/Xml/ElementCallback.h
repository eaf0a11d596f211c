// Start and end handlers of one XML element name, bound to member functions of
// their owner. Either function may be null; a null one does nothing.
#pragma once

#include "Util/System/Export.h"

namespace Poco
{
namespace XML
{
class Attributes;
}
} // namespace Poco

namespace Util
{
namespace System
{
namespace Xml
{

class UTIL_SYSTEM_API AbstractElementCallback
{
public:
    virtual ~AbstractElementCallback();
    virtual void startElement(const Poco::XML::Attributes& attributes) = 0;
    virtual void endElement() = 0;
    virtual AbstractElementCallback* clone() const = 0;
};

template <class Owner> class ElementCallback : public AbstractElementCallback
{
public:
    using StartFunction = void (Owner::*)(const Poco::XML::Attributes&);
    using EndFunction = void (Owner::*)();

    ElementCallback(Owner* owner, StartFunction start, EndFunction end = nullptr)
        : _owner(owner), _start(start), _end(end)
    {
    }

    void startElement(const Poco::XML::Attributes& attributes) override
    {
        if (_start)
            (_owner->*_start)(attributes);
    }

    void endElement() override
    {
        if (_end)
            (_owner->*_end)();
    }

    ElementCallback* clone() const override { return new ElementCallback(*this); }

private:
    Owner* _owner;
    StartFunction _start;
    EndFunction _end;
};

} // namespace Xml
} // namespace System
} // namespace Util
