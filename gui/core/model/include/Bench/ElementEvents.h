// The element events, one small class per type id (the ids are in
// ElementEvent.h). The events of blocks and panels (disabling, enabling,
// factory change), of panel sizes and of link scopes come with those classes.
#pragma once

#include "Bench/ElementEvent.h"

#include <QPoint>
#include <QString>

#include <exception>
#include <string>

namespace Bench
{

class MoveableElement;
class PropertyElement;

// A child is complete and attached (or arrived at its new parent).
class BENCH_CORE_API CreateElementEvent : public ElementEvent
{
public:
    CreateElementEvent(ElementBase* element, bool changingParent)
        : ElementEvent(element), _changingParent(changingParent)
    {
    }
    unsigned type() const override;
    bool isChangingParent() const { return _changingParent; }

private:
    bool _changingParent;
};

// A child is about to be destroyed (or to leave its parent for another).
class BENCH_CORE_API DestroyingElementEvent : public ElementEvent
{
public:
    DestroyingElementEvent(ElementBase* element, bool changingParent)
        : ElementEvent(element), _changingParent(changingParent)
    {
    }
    unsigned type() const override;
    bool isChangingParent() const { return _changingParent; }

private:
    bool _changingParent;
};

// The element's own children are gone and it is about to be deleted.
class BENCH_CORE_API DestroyElementEvent : public ElementEvent
{
public:
    explicit DestroyElementEvent(ElementBase* element) : ElementEvent(element) {}
    unsigned type() const override;
};

class BENCH_CORE_API ChangeParentElementEvent : public ElementEvent
{
public:
    ChangeParentElementEvent(ElementBase* element, ElementBase* target)
        : ElementEvent(element), _target(target)
    {
    }
    unsigned type() const override;
    // The new parent.
    ElementBase* getTarget() const { return _target; }

private:
    ElementBase* _target;
};

// Something of the element changed; hint() says what.
class BENCH_CORE_API ChangeElementEvent : public ElementEvent
{
public:
    explicit ChangeElementEvent(ElementBase* element) : ElementEvent(element) {}
    unsigned type() const override;
    virtual unsigned hint() const;
};

class BENCH_CORE_API MoveElementEvent : public ChangeElementEvent
{
public:
    MoveElementEvent(MoveableElement* moveable, const QPoint& previousPosition);
    unsigned hint() const override;
    MoveableElement* getMoveableElement() const { return _moveable; }
    const QPoint& previousPosition() const { return _previousPosition; }

private:
    MoveableElement* _moveable;
    QPoint _previousPosition;
};

// A property element's value changed (with a previous value: set through the
// GUI; without: an engine-side change reached the GUI thread).
class BENCH_CORE_API PropertyElementEvent : public ChangeElementEvent
{
public:
    PropertyElementEvent(PropertyElement* element, const std::exception* exception);
    PropertyElementEvent(PropertyElement* element, const std::string& previousValue,
                         const std::exception* exception);
    unsigned hint() const override;

    PropertyElement* getElement() const;
    // Null when the change succeeded.
    const std::exception* getException() const { return _exception; }
    const std::string& previousValue() const { return _previousValue; }
    bool hasPreviousValue() const { return _hasPreviousValue; }
    QString getPropertyName() const;
    bool isSerializable() const;

private:
    const std::exception* _exception;
    std::string _previousValue;
    bool _hasPreviousValue;
};

class BENCH_CORE_API RenameElementEvent : public ElementEvent
{
public:
    RenameElementEvent(ElementBase* element, const QString& previousName)
        : ElementEvent(element), _previousName(previousName)
    {
    }
    unsigned type() const override;
    const QString& previousName() const { return _previousName; }

private:
    QString _previousName;
};

// The element took a new place in its container's order.
class BENCH_CORE_API ChangeIndexElementEvent : public ElementEvent
{
public:
    ChangeIndexElementEvent(ElementBase* element, int previousIndex)
        : ElementEvent(element), _previousIndex(previousIndex)
    {
    }
    unsigned type() const override;
    int previousIndex() const { return _previousIndex; }

private:
    int _previousIndex;
};

// Delivered to the element's own observers only.
class BENCH_CORE_API ResetElementEvent : public ElementEvent
{
public:
    explicit ResetElementEvent(ElementBase* element) : ElementEvent(element) {}
    unsigned type() const override;
};

class BENCH_CORE_API ChangeStyleSheetEvent : public ElementEvent
{
public:
    explicit ChangeStyleSheetEvent(ElementBase* element) : ElementEvent(element) {}
    unsigned type() const override;
};

// Bracket a run of changes that observers may treat as one.
class BENCH_CORE_API BeginBatchElementEvent : public ElementEvent
{
public:
    explicit BeginBatchElementEvent(ElementBase* element) : ElementEvent(element) {}
    unsigned type() const override;
};

class BENCH_CORE_API EndBatchElementEvent : public ElementEvent
{
public:
    explicit EndBatchElementEvent(ElementBase* element) : ElementEvent(element) {}
    unsigned type() const override;
};

} // namespace Bench
