// Calls the scripts' "onStart" when the project's flows go from none running
// to one running, and "onStop" when the last one stops, for windows whose
// flows are started by scripts rather than by the run command (the player).
// It follows each flow's "Started" property itself, so it needs no property
// event synchronizer. The calls are queued to the GUI thread, so they run
// after the script or block that started or stopped the flows. GUI thread
// only, except onPropertyChanged.
#pragma once

#include "Bench/ElementObserverHandler.h"
#include "Bench/Export.h"

#include "Weft/Core/PropertyObserver.h"

#include <QObject>

#include <set>

class QWidget;

namespace Bench
{

class FilterManagerElement;
class Project;

class BENCH_CORE_API FlowCallbackWatcher : public QObject,
                                           private ElementObserver,
                                           private Weft::Core::PropertyObserver
{
public:
    // parent is the window of the failure boxes.
    FlowCallbackWatcher(Project& project, QWidget* parent);
    ~FlowCallbackWatcher() override;

    // Stops every flow and calls "onStop" at once when one ran: the end of
    // the window, after which no queued call would be delivered.
    void stopFlows();

private:
    void elementEvent(const ElementEvent& event) override;
    void onPropertyChanged(const Weft::Core::AbstractProperty& property) override;
    void watch(FilterManagerElement* flow);
    void unwatch(FilterManagerElement* flow);
    void follow();

    Project& _project;
    QWidget* _parent;
    bool _started;
    std::set<FilterManagerElement*> _flows; // whose property bags tell this
    ElementObserverHandler _handler;
};

} // namespace Bench
