// Carries engine property changes to the GUI thread as property events.
// Changes made on worker threads are queued, one entry per property, and
// delivered by a 200 ms timer; changes made on the GUI thread are delivered
// at once. There is one synchronizer at a time: it owns the functor that it
// installs in ElementBase::onUpdatePropertyEvent. GUI thread only, except
// onPropertyUpdated.
#pragma once

#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"

#include <Poco/Mutex.h>
#include <QMap>
#include <QObject>
#include <QTimer>

namespace Weft
{
namespace Core
{
class AbstractProperty;
}
} // namespace Weft

namespace Bench
{

class ElementBase;
class PropertyElement;

class BENCH_CORE_API PropertyEventSynchronizer : public QObject, public ElementObserver
{
    Q_OBJECT

public:
    static const int Period = 200; // milliseconds

    // Observes notifier (the project) to keep the queue free of dead entries.
    PropertyEventSynchronizer(QObject* parent, ElementNotifier* notifier);
    ~PropertyEventSynchronizer() override;

    // Any thread.
    void onPropertyUpdated(const Weft::Core::AbstractProperty* property, const ElementBase* owner);

    // Changes waiting for the next tick.
    int getPendingCount() const;

    // The owner's property element of an engine property, or null.
    static PropertyElement* findPropertyElement(const Weft::Core::AbstractProperty* property,
                                                const ElementBase* owner);

public slots:
    void onTimeOut();

protected:
    void elementEvent(const ElementEvent& event) override;

private:
    using Pending = QMap<const Weft::Core::AbstractProperty*, const ElementBase*>;

    // Removes the entries of a property element, or of an element that owns properties.
    void purge(const ElementBase* element);

    QTimer* _timer; // child of this
    Pending _pending;
    mutable Poco::FastMutex _mutex; // guards _pending
    ElementObserverHandler _handler;
};

} // namespace Bench
