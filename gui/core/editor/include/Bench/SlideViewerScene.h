// A read-only scene that shows one slide with the live views of its panels,
// for slide preview and the slide show.
#pragma once

#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"

#include <QGraphicsScene>
#include <QMap>

#include <string>

namespace Bench
{

class PanelElement;
class PanelView;
class SlideElement;

class BENCH_CORE_API SlideViewerScene : public QGraphicsScene, public ElementObserver
{
    Q_OBJECT

public:
    struct PanelViewEntry
    {
        PanelView* view = nullptr;
        QGraphicsItem* item = nullptr;
        bool ownsProxy = false; // item is a proxy the scene made for a widget view
    };

    explicit SlideViewerScene(QObject* parent = nullptr);
    ~SlideViewerScene() override;

    SlideElement* getSlide() const { return _pSlide; }
    // Null when the panel has no view here.
    QGraphicsItem* panelItem(PanelElement* panel) const;

public slots:
    void showSlide(Bench::SlideElement* slide);
    virtual void reset();

protected:
    void elementEvent(const ElementEvent& event) override;

private:
    void addPanelView(PanelElement* panel);
    void removePanelView(PanelElement* panel);
    static void deleteEntry(PanelViewEntry* entry);
    static void readVisibility(PanelElement* panel, QGraphicsItem* item);
    void useViewport(PanelElement* panel);

    SlideElement* _pSlide = nullptr;
    std::string _requiredViewport;
    QMap<PanelElement*, PanelViewEntry*> _panelViews; // entries owned
    ElementObserverHandler _slideObserver;
};

} // namespace Bench
