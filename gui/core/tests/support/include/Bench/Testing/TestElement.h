// Small real elements and recorders for the GUI core's tests: an element of
// any type that holds plain children and an optional property bag, and an
// observer that writes every event it sees into a shared log.
#pragma once

#include "Bench/ElementBase.h"
#include "Bench/ElementObserver.h"
#include "Bench/ElementRole.h"
#include "Bench/MoveableElement.h"

#include <QList>
#include <QMap>
#include <QString>

#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

using EventLog = std::vector<std::string>;

// "Kind(element[, detail])": Create(gain, moving), Change(blk, hint 1), ...
std::string describeEvent(const ElementEvent& event);

class TestElement : public ElementBase, public MoveableElement
{
public:
    // Without a parent, a root (give it ElementType::Project to play the project).
    explicit TestElement(const QString& name, unsigned type = ElementType::Filter,
                         TestElement* parent = nullptr);
    ~TestElement() override;

    unsigned getType() const override { return _type; }
    QString getElementName() const override { return _name; }
    bool isRenamable() const override { return true; }
    // Announced through ScopedRename.
    void setElementName(const QString& name) override;
    QString getHelpContent(const QString& key) const override;
    ElementBase* toElement() override { return this; }

    // A child announced through ScopedCreateChild, and destroyed through ScopedDestroyChild.
    TestElement* addChild(const QString& name, unsigned type = ElementType::Filter);
    void destroyChild(TestElement* child);
    // Moved through ScopedChangeParent.
    void moveChild(TestElement* child, TestElement* newParent);
    const QList<TestElement*>& getChildren() const { return _children; }
    TestElement* findChild(const QString& name) const;

    void setPropertyBag(const Weft::Core::PropertyBag* bag) { _bag = bag; }
    // Help entries this element answers itself; other keys go up the tree.
    void setHelp(const QString& key, const QString& value) { _help[key] = value; }
    // Where childEvent writes what it sees; null writes nothing.
    void setChildEventLog(EventLog* log) { _childEventLog = log; }

    using ElementBase::notifyChildAdded;
    using ElementBase::removeProperty;

protected:
    const Weft::Core::PropertyBag* getPropertyBag() const override { return _bag; }
    void childEvent(const ElementEvent& event) override;
    void destroyChildren() override;

private:
    QString _name;
    unsigned _type;
    QList<TestElement*> _children;
    const Weft::Core::PropertyBag* _bag = nullptr;
    QMap<QString, QString> _help;
    EventLog* _childEventLog = nullptr;
};

// A project with a flow, a group in it and a block in the group.
struct TestTree
{
    explicit TestTree(const QString& flowName = "Main", const QString& groupName = "Group",
                      const QString& blockName = "Gain");

    TestElement project;
    TestElement* flow;
    TestElement* group;
    TestElement* block;
};

// Writes "label: " and each event into the log; attaches itself when given a notifier.
class RecordingObserver : public ElementObserver
{
public:
    RecordingObserver(const std::string& label, EventLog& log, ElementBase* element = nullptr);
    ~RecordingObserver() override;

    void elementEvent(const ElementEvent& event) override;

private:
    std::string _label;
    EventLog& _log;
    ElementBase* _element;
};

// Writes each property event of an element's subtree: "gain", "gain was 2",
// "gain was 2 failed: <what>". Throws after writing the event of failOn.
class PropertyEventLog : public ElementObserver
{
public:
    explicit PropertyEventLog(ElementBase* element);
    ~PropertyEventLog() override;

    void elementEvent(const ElementEvent& event) override;

    EventLog log;
    std::string failOn;

private:
    ElementBase* _element;
};

} // namespace Testing
} // namespace Bench
