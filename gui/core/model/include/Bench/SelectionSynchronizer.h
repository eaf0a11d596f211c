// Keeps the selection of every attached view the same. A view reports a new
// selection; the handler may adjust it; every other view is then told the
// result. A report made while the views are being told is dropped. GUI
// thread only.
#pragma once

#include "Bench/Export.h"

#include <QList>
#include <QSet>

namespace Bench
{

class ElementBase;
class SelectionableObject;

class BENCH_CORE_API SelectionSynchronizer
{
public:
    SelectionSynchronizer() = default;
    SelectionSynchronizer(const SelectionSynchronizer&) = delete;
    SelectionSynchronizer& operator=(const SelectionSynchronizer&) = delete;
    // Detaches every view.
    virtual ~SelectionSynchronizer();

    // Attaching twice changes nothing.
    void attach(SelectionableObject* object);
    // Makes the object the handler and attaches it.
    void setHandler(SelectionableObject* object);
    // Also clears the handler and the sender when they are this object.
    void detach(SelectionableObject* object);
    void detachAll();

    // sender is not told the result; null tells every view.
    void synchronizeSelection(const QSet<ElementBase*>& elements, SelectionableObject* sender);

    const QSet<ElementBase*>& getElements() const { return _elements; }
    SelectionableObject* getSender() const { return _sender; }
    SelectionableObject* getHandler() const { return _handler; }
    const QList<SelectionableObject*>& getAttachements() const { return _attachments; }
    // The one selected element, or null unless exactly one is selected.
    ElementBase* tryGetOneElement() const;

private:
    QSet<ElementBase*> _elements;
    QList<SelectionableObject*> _attachments; // not owned, in attach order
    SelectionableObject* _handler = nullptr;  // not owned
    SelectionableObject* _sender = nullptr;   // not owned
    bool _synchronizing = false;
};

} // namespace Bench
