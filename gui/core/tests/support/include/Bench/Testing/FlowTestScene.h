// A builder scene of one flow or group for the scene's tests: a block item
// for each block of the container, an item for each exported pin of a group,
// and an item for each link between pins shown here, kept up to date from the
// project's element events as the real editors do.
#pragma once

#include "Bench/FilterElement.h"

#include "Bench/BuilderSceneBase.h"
#include "Bench/ElementObserverHandler.h"

namespace Bench
{

class FilterGroupElementBase;
class PinElement;
class PinGraphicItem;

namespace Testing
{

class FlowTestScene : public BuilderSceneBase
{
public:
    // Shows what the container holds already.
    explicit FlowTestScene(FilterGroupElementBase* container);

    ElementBase* getContainerElement() const override;
    PanelManager* getPanelManager() const override { return nullptr; }
    QStringList getAcceptedMimetypes() const override { return acceptedMimetypes; }

    PinGraphicItem* pinItem(PinElement* pin) const;

    QStringList acceptedMimetypes;

protected:
    void elementEvent(const ElementEvent& event) override;

private:
    void show(ElementBase* element);

    FilterGroupElementBase* _container;
    ElementObserverHandler _projectObserver;
};

} // namespace Testing
} // namespace Bench
