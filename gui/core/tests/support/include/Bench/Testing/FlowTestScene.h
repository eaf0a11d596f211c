// A builder scene of one flow or group for the scene's tests: an item for
// each block of the container, placed at the block's position, and an item
// for each link between pins shown here, kept up to date from the project's
// element events as the real editors do.
#pragma once

// Before the Qt headers: the engine's graph has members named like Qt's keywords.
#include "Bench/FilterElement.h"

#include "Bench/BuilderSceneBase.h"
#include "Bench/ElementObserverHandler.h"
#include "Bench/GraphicItemBase.h"

namespace Bench
{

class FilterGroupElementBase;
class PinBagGraphicItem;
class PinElement;
class PinGraphicItem;

namespace Testing
{

// A block drawn as a plain rectangle with its pin bags on both sides; moved
// with the mouse or the keys, it reports the move and stores the position.
class TestBlockItem : public GraphicItemBase
{
public:
    static const QSizeF Size;

    explicit TestBlockItem(FilterElement* block);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void reset() override;
    void elementEvent(const ElementEvent& event) override;

private:
    FilterElement* _block;
    PinBagGraphicItem* _inputs;
    PinBagGraphicItem* _outputs;
};

class FlowTestScene : public BuilderSceneBase
{
public:
    explicit FlowTestScene(FilterGroupElementBase* container);

    ElementBase* getContainerElement() const override;
    PanelManager* getPanelManager() const override { return nullptr; }
    QStringList getAcceptedMimetypes() const override { return acceptedMimetypes; }

    // Items for every block and link there is now.
    void showContainer();
    PinGraphicItem* pinItem(PinElement* pin) const;

    QStringList acceptedMimetypes;

protected:
    void elementEvent(const ElementEvent& event) override;

private:
    void showBlock(FilterElement* block);

    FilterGroupElementBase* _container;
    ElementObserverHandler _projectObserver;
};

} // namespace Testing
} // namespace Bench
