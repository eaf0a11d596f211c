// The events of the elements that have an engine object only while enabled
// (blocks and panels): disabling, enabling and the switch to another factory.
#pragma once

#include "Bench/ElementEvent.h"

namespace Bench
{

class FactoryElement;

// The engine object is about to go.
class BENCH_CORE_API DisablingElementEvent : public ElementEvent
{
public:
    explicit DisablingElementEvent(ElementBase* element) : ElementEvent(element) {}
    unsigned type() const override;
};

// The engine object is about to be created.
class BENCH_CORE_API EnablingElementEvent : public ElementEvent
{
public:
    explicit EnablingElementEvent(ElementBase* element) : ElementEvent(element) {}
    unsigned type() const override;
};

// The engine object exists and the element's values are back on it.
class BENCH_CORE_API EnabledElementEvent : public ElementEvent
{
public:
    explicit EnabledElementEvent(ElementBase* element) : ElementEvent(element) {}
    unsigned type() const override;
};

// The element is an instance of another factory now.
class BENCH_CORE_API ChangeFactoryElementEvent : public ElementEvent
{
public:
    ChangeFactoryElementEvent(ElementBase* element, FactoryElement* previousFactory)
        : ElementEvent(element), _previousFactory(previousFactory)
    {
    }
    unsigned type() const override;
    FactoryElement* previousFactory() const { return _previousFactory; }

private:
    FactoryElement* _previousFactory;
};

} // namespace Bench
