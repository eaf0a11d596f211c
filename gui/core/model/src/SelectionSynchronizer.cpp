#include "Bench/SelectionSynchronizer.h"

#include "Bench/SelectionableObject.h"

namespace Bench
{

namespace
{

// Clears the mark on every exit, also by an exception.
class ScopedFlag
{
public:
    explicit ScopedFlag(bool& flag) : _flag(flag) { _flag = true; }
    ~ScopedFlag() { _flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& _flag;
};

} // namespace

SelectionSynchronizer::~SelectionSynchronizer()
{
    detachAll();
}

void SelectionSynchronizer::attach(SelectionableObject* object)
{
    if (_attachments.contains(object))
        return;
    object->_synchronizer = this;
    _attachments.append(object);
}

void SelectionSynchronizer::setHandler(SelectionableObject* object)
{
    _handler = object;
    attach(object);
}

void SelectionSynchronizer::detach(SelectionableObject* object)
{
    object->_synchronizer = nullptr;
    _attachments.removeAll(object);
    if (_sender == object)
        _sender = nullptr;
    // A detached handler may be about to go away.
    if (_handler == object)
        _handler = nullptr;
}

void SelectionSynchronizer::detachAll()
{
    while (!_attachments.isEmpty())
        detach(_attachments.first());
}

void SelectionSynchronizer::synchronizeSelection(const QSet<ElementBase*>& elements,
                                                 SelectionableObject* sender)
{
    if (_synchronizing)
        return;
    ScopedFlag synchronizing(_synchronizing);
    _elements = elements;
    _sender = sender;
    if (_handler)
        _handler->onChangingSelection(_elements);
    // A copy: a view may detach while it is told.
    const QList<SelectionableObject*> attachments = _attachments;
    for (SelectionableObject* object : attachments)
    {
        if (object != _sender && _attachments.contains(object))
            object->onSelectionChanged(_elements);
    }
}

ElementBase* SelectionSynchronizer::tryGetOneElement() const
{
    return _elements.size() == 1 ? *_elements.cbegin() : nullptr;
}

} // namespace Bench
