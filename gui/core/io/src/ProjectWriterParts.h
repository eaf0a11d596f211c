// What the project writer's sources share: the batch that links a call's
// new nodes into the document at its end, and the attribute helpers that more
// than one element family writes with.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementRole.h"
#include "Bench/PluginElement.h"
#include "Bench/ProjectWriter.h"
#include "Bench/PropertyElement.h"
#include "Bench/XmlAttributes.h"

#include "Weft/Core/ValueProperty.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/Element.h>
#include <Poco/Exception.h>

#include <QHash>
#include <QList>
#include <QPoint>

#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

namespace Bench
{

struct ProjectWriter::Pending
{
    int depth = 0;
    // Each parent's children in the order they were made.
    std::unordered_map<Poco::XML::Element*, std::vector<Poco::AutoPtr<Poco::XML::Element>>>
        children;
    QHash<const ElementBase*, QList<const LinkElement*>> linksByScope;
    bool scopesKnown = false;

    // The last child first, then each before the one after it: inserting
    // before the first child is the one step Poco does without a walk.
    void link()
    {
        for (auto& entry : children)
        {
            Poco::XML::Node* next = nullptr;
            for (auto child = entry.second.rbegin(); child != entry.second.rend(); ++child)
            {
                entry.first->insertBefore(child->get(), next);
                next = child->get();
            }
        }
    }

    void clear()
    {
        children.clear();
        linksByScope.clear();
        scopesKnown = false;
    }
};

class ProjectWriter::Batch
{
public:
    explicit Batch(ProjectWriter& writer)
        : _pending(*writer._pending), _exceptions(std::uncaught_exceptions())
    {
        ++_pending.depth;
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    ~Batch() noexcept(false)
    {
        if (--_pending.depth != 0)
            return;
        const bool unwinding = std::uncaught_exceptions() > _exceptions;
        try
        {
            _pending.link();
        }
        catch (...)
        {
            _pending.clear();
            // The exception that is leaving already says what failed.
            if (!unwinding)
                throw;
            return;
        }
        _pending.clear();
    }

private:
    Pending& _pending;
    int _exceptions;
};

namespace ProjectWriterParts
{

using Poco::XML::Element;
using Xml::setBool;
using Xml::setNumber;
using Xml::setText;

inline void setPosition(Element& node, const QPoint& position)
{
    setNumber(node, "x", position.x());
    setNumber(node, "y", position.y());
}

// The typed value of an element's engine property, read under the lock of
// the property's synchronizer.
template <class T> T readValue(const ElementBase& element, const char* name)
{
    const PropertyElement& property = element.getProperty(name);
    const auto* typed = dynamic_cast<const Weft::Core::ValueProperty<T>*>(property.getInternal());
    if (!typed)
        throw Poco::BadCastException("The property '" + std::string(name) + "' of " + &element +
                                     " cannot be read");
    return typed->get();
}

enum class Owner
{
    Block,
    Panel,
    Group,
    Other
};

inline Owner ownerKind(const ElementBase* owner)
{
    if (!owner)
        return Owner::Other;
    if (owner->is(ElementType::Filter))
        return Owner::Block;
    if (owner->is(ElementType::Panel))
        return Owner::Panel;
    if (owner->is(FilterGroupRole))
        return Owner::Group;
    return Owner::Other;
}

// "filter" or "group": the block or group that owns a bound or shared pin.
inline void setPinOwner(Element& node, const ElementBase* owner)
{
    const Owner kind = ownerKind(owner);
    if (kind == Owner::Block)
        setText(node, "filter", owner->getElementName());
    else if (kind == Owner::Group)
        setText(node, "group", owner->getElementName());
}

// The factory's plug-in: name and version text.
inline void setPlugin(Element& node, const PluginElement& plugin)
{
    setText(node, "pluginName", plugin.getElementName());
    setText(node, "pluginVersion", plugin.getVersion().toString());
}

} // namespace ProjectWriterParts
} // namespace Bench
