/*
 * Calls the script's start and stop callbacks when the project as a whole goes from no started
 * flow to at least one, or back. It observes the "Started" property of each flow, adding and
 * dropping flows as the project creates and destroys them. The changes meet in follow(), which
 * compares the flows with the remembered _started and calls back only on a difference.
 */
#include "Bench/FlowCallbackWatcher.h"

#include "Bench/ElementEvent.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FlowRunControl.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/PropertyBag.h"

#include <QMetaObject>
#include <QWidget>

namespace Bench
{

FlowCallbackWatcher::FlowCallbackWatcher(Project& project, QWidget* parent)
    : _project(project), _parent(parent), _started(FlowRunControl::isAnyStarted(project)),
      _handler(*this, &project)
{
    for (FilterManagerElement* flow : project.getFilterManagers())
        watch(flow);
}

FlowCallbackWatcher::~FlowCallbackWatcher()
{
    // unwatch() takes the flow out of the set in any case, so the loop ends.
    while (!_flows.empty())
        unwatch(*_flows.begin());
}

void FlowCallbackWatcher::elementEvent(const ElementEvent& event)
{
    ElementBase* element = event.getElement();
    if (!element || !element->is(ElementType::FilterManager))
        return;
    auto* flow = static_cast<FilterManagerElement*>(element);
    if (event.type() == CreateEventType)
        watch(flow);
    else if (event.type() == DestroyingEventType)
    {
        // The flow has to be out of the set before follow() looks, so that destroying the last
        // started flow counts as a stop.
        unwatch(flow);
        follow();
    }
}

// Queues the work to this object's thread, so the script callback does not run under the
// property's lock. Calls still pending when this object is destroyed are dropped by Qt.
void FlowCallbackWatcher::onPropertyChanged(const Weft::Core::AbstractProperty& property)
{
    // Told inside the property's lock, maybe on a worker thread.
    if (property.getName() == "Started")
        QMetaObject::invokeMethod(
            this, [this] { follow(); }, Qt::QueuedConnection);
}

namespace
{

// The bag that tells of the flow's "Started" changes.
const Weft::Core::PropertyBag* startedBag(const FilterManagerElement& flow)
{
    const Weft::Core::AbstractProperty* started = flow.getProperty("Started").getInternal();
    return started ? started->getBag() : nullptr;
}

} // namespace

void FlowCallbackWatcher::watch(FilterManagerElement* flow)
{
    const Weft::Core::PropertyBag* bag = startedBag(*flow);
    // The set takes a flow once, so a flow that is reported again is not registered twice.
    if (bag && _flows.insert(flow).second)
        bag->registerObserver(this);
}

void FlowCallbackWatcher::unwatch(FilterManagerElement* flow)
{
    if (_flows.erase(flow) == 0)
        return;
    if (const Weft::Core::PropertyBag* bag = startedBag(*flow))
        bag->unregisterObserver(this);
}

void FlowCallbackWatcher::stopFlows()
{
    FlowRunControl::switchFlows(_project, false, _parent);
    // Calls back right away instead of waiting for the queued notices. When those arrive they find
    // _started up to date and do nothing.
    follow();
}

void FlowCallbackWatcher::follow()
{
    bool started = false;
    for (const FilterManagerElement* flow : _flows)
        started = started || flow->isStarted();
    if (started == _started)
        return;
    // Stored before the callback, so a nested follow() sees the new state and does not call back
    // again for the same change.
    _started = started;
    FlowRunControl::callCallback(started, _parent);
}

} // namespace Bench
