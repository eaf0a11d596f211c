#include "Bench/PropertyEventSynchronizer.h"

#include "Bench/ElementEvents.h"
#include "Bench/PropertyElement.h"

#include "Weft/Core/AbstractProperty.h"

#include <Poco/Exception.h>
#include <QCoreApplication>
#include <QThread>

namespace Bench
{

PropertyEventSynchronizer::PropertyEventSynchronizer(QObject* parent, ElementNotifier* notifier)
    : QObject(parent), _timer(new QTimer(this)), _handler(*this, notifier)
{
    ElementBase::onUpdatePropertyEvent =
        ElementBase::UpdatePropertyFunctor(this, &PropertyEventSynchronizer::onPropertyUpdated);
    _timer->setInterval(Period);
    connect(_timer, &QTimer::timeout, this, &PropertyEventSynchronizer::onTimeOut);
    _timer->start();
}

PropertyEventSynchronizer::~PropertyEventSynchronizer()
{
    // Waits for worker calls in progress, so none reaches this object afterwards.
    ElementBase::onUpdatePropertyEvent = ElementBase::UpdatePropertyFunctor();
}

void PropertyEventSynchronizer::onPropertyUpdated(const Weft::Core::AbstractProperty* property,
                                                  const ElementBase* owner)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application && application->thread() == QThread::currentThread())
    {
        if (PropertyElement* element = findPropertyElement(property, owner))
            element->updateEvent();
        return;
    }
    Poco::FastMutex::ScopedLock lock(_mutex);
    _pending.insert(property, owner);
}

int PropertyEventSynchronizer::getPendingCount() const
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    return _pending.size();
}

PropertyElement*
PropertyEventSynchronizer::findPropertyElement(const Weft::Core::AbstractProperty* property,
                                               const ElementBase* owner)
{
    for (PropertyElement* element : owner->getProperties())
    {
        if (element->getInternal() == property)
            return element;
    }
    return nullptr;
}

void PropertyEventSynchronizer::onTimeOut()
{
    try
    {
        Pending pending;
        {
            Poco::FastMutex::ScopedLock lock(_mutex);
            pending.swap(_pending);
        }
        for (auto entry = pending.cbegin(); entry != pending.cend(); ++entry)
        {
            try
            {
                if (PropertyElement* element = findPropertyElement(entry.key(), entry.value()))
                    element->updateEvent();
            }
            catch (const std::exception& e)
            {
                qWarning("Exception caught in PropertyEventSynchronizer::onTimeOut() when "
                         "notifying %s: %s",
                         entry.key()->getName().c_str(), e.what());
            }
            catch (...)
            {
                qWarning("Exception caught in PropertyEventSynchronizer::onTimeOut() when "
                         "notifying %s",
                         entry.key()->getName().c_str());
            }
        }
    }
    catch (...)
    {
        qWarning("Exception caught in PropertyEventSynchronizer::onTimeOut()");
    }
}

void PropertyEventSynchronizer::elementEvent(const ElementEvent& event)
{
    switch (event.type())
    {
    case DestroyingEventType:
    {
        // Moving to another parent keeps the element and its engine objects.
        const auto& destroying = static_cast<const DestroyingElementEvent&>(event);
        if (!destroying.isChangingParent())
            purge(event.getElement());
        break;
    }
    case DestroyEventType:
    case DisablingEventType:
        purge(event.getElement());
        break;
    default:
        break;
    }
}

void PropertyEventSynchronizer::purge(const ElementBase* element)
{
    const auto* property = element->is(PropertyElement::Type)
                               ? static_cast<const PropertyElement*>(element)->getInternal()
                               : nullptr;
    Poco::FastMutex::ScopedLock lock(_mutex);
    for (auto entry = _pending.begin(); entry != _pending.end();)
    {
        if (entry.value() == element || (property && entry.key() == property))
            entry = _pending.erase(entry);
        else
            ++entry;
    }
}

} // namespace Bench
