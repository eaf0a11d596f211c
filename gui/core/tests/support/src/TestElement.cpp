/*
 * Provides a simple element tree and observers that write element events as text lines, so tests
 * can compare whole event sequences. TestElement changes its child list inside scoped helper
 * objects, which surround each change from before it starts until after it is complete.
 * RecordingObserver logs each event it is given, while PropertyEventLog keeps only property
 * changes and can throw on a chosen one. describeEvent() gives most of the logs their common
 * wording.
 */
#include "Bench/Testing/TestElement.h"

#include "Bench/ElementEvents.h"
#include "Bench/ScopedRename.h"

#include <stdexcept>

namespace Bench
{
namespace Testing
{
namespace
{

// The position in the table is the event type's number, so the order must follow those numbers.
// With 15 names, type 15 and above give "Unknown".
const char* eventName(unsigned type)
{
    static const char* const names[] = {
        "Create",  "Destroying",    "Destroy",    "ChangeParent",     "Change",
        "Rename",  "ChangeIndex",   "Reset",      "ChangeStyleSheet", "Disabling",
        "Enabled", "ChangeFactory", "BeginBatch", "EndBatch",         "Enabling"};
    return type < sizeof(names) / sizeof(names[0]) ? names[type] : "Unknown";
}

} // namespace

// Writes the event name, the element's name and, for some types, one detail: an element now called
// "b" that was "a" gives "Rename(b, was a)".
std::string describeEvent(const ElementEvent& event)
{
    std::string text = std::string(eventName(event.type())) + "(" +
                       event.getElement()->getElementName().toStdString();
    switch (event.type())
    {
    case CreateEventType:
        if (static_cast<const CreateElementEvent&>(event).isChangingParent())
            text += ", moving";
        break;
    case DestroyingEventType:
        if (static_cast<const DestroyingElementEvent&>(event).isChangingParent())
            text += ", moving";
        break;
    case ChangeParentEventType:
        text += ", to " + static_cast<const ChangeParentElementEvent&>(event)
                              .getTarget()
                              ->getElementName()
                              .toStdString();
        break;
    case ChangeEventType:
        text += ", hint " + std::to_string(static_cast<const ChangeElementEvent&>(event).hint());
        break;
    case ChangeIndexEventType:
        text += ", was " +
                std::to_string(static_cast<const ChangeIndexElementEvent&>(event).previousIndex());
        break;
    case RenameEventType:
        text +=
            ", was " + static_cast<const RenameElementEvent&>(event).previousName().toStdString();
        break;
    default:
        break;
    }
    return text + ")";
}

TestElement::TestElement(const QString& name, unsigned type, TestElement* parent)
    : ElementBase(parent), _name(name), _type(type)
{
}

TestElement::~TestElement()
{
    // Children still attached when a test ends without destroying them.
    qDeleteAll(_children);
}

void TestElement::setElementName(const QString& name)
{
    ElementHelpers::ScopedRename rename(this);
    // The old name must be handed over before the next line overwrites it. The helper's destructor
    // runs when _name already holds the new one.
    rename.setPreviousName(_name);
    _name = name;
}

// Uses the test's own text for the key if there is one, even an empty one, and otherwise the base
// class's answer.
QString TestElement::getHelpContent(const QString& key) const
{
    const auto found = _help.constFind(key);
    return found != _help.constEnd() ? found.value() : ElementBase::getHelpContent(key);
}

TestElement* TestElement::addChild(const QString& name, unsigned type)
{
    auto* child = new TestElement(name, type, this);
    // Declared before the append, so its destructor runs once the child is in the list.
    ScopedCreateChild create(child, this);
    _children.append(child);
    return child;
}

void TestElement::destroyChild(TestElement* child)
{
    ScopedDestroyChild destroy(child);
    _children.removeOne(child);
}

void TestElement::moveChild(TestElement* child, TestElement* newParent)
{
    // Covers both list changes, so the helper ends only when the child has left the old list and
    // joined the new one.
    ScopedChangeParent move(child, newParent);
    _children.removeOne(child);
    newParent->_children.append(child);
}

// Looks at direct children only. The first match wins when names repeat, and null means no match.
TestElement* TestElement::findChild(const QString& name) const
{
    for (TestElement* child : _children)
    {
        if (child->getElementName() == name)
            return child;
    }
    return nullptr;
}

void TestElement::childEvent(const ElementEvent& event)
{
    if (_childEventLog)
        _childEventLog->push_back(_name.toStdString() + ".childEvent: " + describeEvent(event));
}

void TestElement::destroyChildren()
{
    // Works from the last child to the first. destroyChild() takes the child out of the list,
    // which is what ends the loop.
    while (!_children.isEmpty())
        destroyChild(_children.last());
    ElementBase::destroyChildren();
}

// Each member is created from the one before it. C++ initializes members in the order of their
// declaration, so that order has to stay project, flow, group, block.
TestTree::TestTree(const QString& flowName, const QString& groupName, const QString& blockName)
    : project("project", ElementType::Project),
      flow(project.addChild(flowName, ElementType::FilterManager)),
      group(flow->addChild(groupName, ElementType::FilterGroup)),
      block(group->addChild(blockName, ElementType::Filter))
{
}

// The element may be null; the observer then attaches to nothing.
RecordingObserver::RecordingObserver(const std::string& label, EventLog& log, ElementBase* element)
    : _label(label), _log(log), _element(element)
{
    if (_element)
        _element->attachObserver(this);
}

RecordingObserver::~RecordingObserver()
{
    if (_element)
        _element->detachObserver(this);
}

void RecordingObserver::elementEvent(const ElementEvent& event)
{
    _log.push_back(_label + ": " + describeEvent(event));
    // The element is going: nothing to detach from later.
    if (event.type() == DestroyEventType && event.getElement() == _element)
        _element = nullptr;
}

PropertyEventLog::PropertyEventLog(ElementBase* element) : _element(element)
{
    element->attachObserver(this);
}

PropertyEventLog::~PropertyEventLog()
{
    _element->detachObserver(this);
}

void PropertyEventLog::elementEvent(const ElementEvent& event)
{
    // The hint is checked before the cast below, because other change events are not property
    // events.
    if (event.type() != ChangeEventType ||
        static_cast<const ChangeElementEvent&>(event).hint() != PropertyChangeHint)
        return;
    const auto& property = static_cast<const PropertyElementEvent&>(event);
    const std::string name = property.getPropertyName().toStdString();
    std::string line = name;
    if (property.hasPreviousValue())
        line += " was " + property.previousValue();
    if (property.getException())
        line += std::string(" failed: ") + property.getException()->what();
    // Logged before the possible exception, so a refused change is recorded too. A line can read
    // "Gain was 1 failed: refused".
    log.push_back(line);
    if (name == failOn)
        throw std::runtime_error("refused");
}

} // namespace Testing
} // namespace Bench
