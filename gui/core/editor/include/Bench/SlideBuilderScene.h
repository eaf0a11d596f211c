// The editor scene of one slide: the slide as a widget of its size, its
// panels as editable items on it, the shared pins along its left edge and the
// links drawn on it.
#pragma once

#include "Bench/BuilderSceneBase.h"
#include "Bench/ElementObserverHandler.h"

#include <string>

class QGraphicsProxyWidget;

namespace Bench
{

class PanelElement;
class PinBagGraphicItem;
class SlideElement;
class SlideWidget;

class BENCH_CORE_API SlideBuilderScene : public BuilderSceneBase
{
    Q_OBJECT

public:
    explicit SlideBuilderScene(QObject* parent = nullptr);
    ~SlideBuilderScene() override;

    SlideElement* getSlide() const { return _pSlide; }
    ElementBase* getContainerElement() const override;
    PanelManager* getPanelManager() const override;
    QStringList getAcceptedMimetypes() const override;

    // Null while no slide is shown.
    SlideWidget* getSlideWidget() const;
    PinBagGraphicItem* getPinBag() const { return _pPinBag; }

public slots:
    void showSlide(Bench::SlideElement* slide);
    void reset() override;

protected:
    void elementEvent(const ElementEvent& event) override;

private:
    void addPanelItem(PanelElement* panel);
    void updateGeometry();
    void updateStyle();
    void installViewport(const std::string& name);

    SlideElement* _pSlide = nullptr;
    QGraphicsProxyWidget* _pSlideProxy = nullptr;
    std::string _requiredViewport;
    PinBagGraphicItem* _pPinBag = nullptr;
    ElementObserverHandler _projectObserver;
};

} // namespace Bench
