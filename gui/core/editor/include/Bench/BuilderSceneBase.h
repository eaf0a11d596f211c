// The scene shared by the flow and slide editors. It keeps the graphic items
// by the element each shows, mirrors the GUI's shared selection both ways,
// moves the selection with the arrow keys, and lets the user draw, re-plug
// and move links by dragging from a pin. The derived scenes decide which
// items exist. GUI thread only.
#pragma once

#include "Bench/BulkMove.h"
#include "Bench/ElementObserver.h"
#include "Bench/SelectionableObject.h"

#include <QGraphicsScene>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QGraphicsView;
class QMenu;

namespace Bench
{

class ElementBase;
class GraphicItemBase;
class LinkElement;
class LinkGraphicItem;
class PanelManager;
class PinGraphicItem;
class PropertyElement;

class BENCH_CORE_API BuilderSceneBase : public QGraphicsScene,
                                        public SelectionableObject,
                                        public ElementObserver
{
    Q_OBJECT

public:
    explicit BuilderSceneBase(QObject* parent = nullptr);
    ~BuilderSceneBase() override;

    virtual ElementBase* getContainerElement() const = 0;
    virtual PanelManager* getPanelManager() const = 0;
    // The MIME types a drag may carry onto the scene; none here.
    virtual QStringList getAcceptedMimetypes() const;
    // Deletes every item and forgets them all, without a signal.
    virtual void reset();
    // Adds to weak the existing link that link would replace.
    virtual void updateWeakingLinks(LinkGraphicItem* link, QSet<LinkGraphicItem*>& weak) const;

    // A top-level item of the element.
    void addItem(GraphicItemBase* item);
    void removeItem(ElementBase* element);
    void removeItem(GraphicItemBase* item);
    // Forgets an item that goes away by itself; deletes nothing.
    void unregisterItem(GraphicItemBase* item);
    GraphicItemBase* itemFromElement(ElementBase* element) const;
    int getElementsCount() const { return _elements.size(); }
    // In the registry's order, which means nothing.
    QList<GraphicItemBase*> getSelectedItems() const;
    QSet<ElementBase*> getSelectedElements() const;
    // The focused view of this scene, else the first one; null without views.
    QGraphicsView* getFirstView() const;
    void provideActionsIndex(const QHash<QString, QAction*>& actions);

    // The item of a link whose two pins have items here; null otherwise, and
    // when the link already has one.
    LinkGraphicItem* insertLinkElement(LinkElement* link);
    void selectAllItems();
    // Ends a link drag without changing the model.
    void cancelBuildingLinks();
    // Marks every pin item that could be linked with pin; null clears the marks.
    void updateCompatibleLinks(const PinGraphicItem* pin);

    void onSelectionChanged(const QSet<ElementBase*>& elements) override;

    // Editing commands (BuilderSceneEditing.cpp).
    // Makes the selection fit a right click at scenePos and builds its menu
    // from the main window's actions; contextMenuEvent shows it.
    std::unique_ptr<QMenu> buildContextMenu(const QPointF& scenePos);
    // Exceptions go to the caller.
    void copySelectedItems();
    void pasteItems(bool inPlace);
    virtual void deleteSelectedItems();
    virtual void addInputPinSelectedItems();
    virtual void addOutputPinSelectedItems();

signals:
    void elementAdded();
    void elementRemoved();
    void showPropertyDialog(PropertyElement* property);

public slots:
    void onSelectionChanged();
    void onDefaultPropertyActionTriggered();
    void updateAutoScrolling();

protected:
    // Inside a catch block: one warning box with title, the prefix and the
    // text of the exception being handled. Never throws.
    static void showErrorBox(QWidget* parent, const QString& title, const QString& prefix);

    bool event(QEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void helpEvent(QGraphicsSceneHelpEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    // Creates a panel of a dropped panel factory.
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

    void elementEvent(const ElementEvent& event) override;

private:
    // The event's view: the widget itself or the view around its viewport.
    static QGraphicsView* viewOf(QWidget* widget);
    // Drops the pin and link references to an item that goes.
    void forgetItem(const GraphicItemBase* item);
    // Runs change, which selects and deselects items, and tells the scene's
    // listeners once when the selection differs (BuilderSceneSelection.cpp).
    void changeSelection(const std::function<void()>& change);

    // Link drags (BuilderSceneLinks.cpp).
    void startBuildingLinks(const QPointF& scenePos);
    void followBuildingLinks(QGraphicsSceneMouseEvent* event);
    void reportRefusedTarget(QGraphicsSceneMouseEvent* event) const;
    void updateScrollActions(QGraphicsSceneMouseEvent* event);
    PinGraphicItem* findLinkTarget(const QPointF& scenePos) const;
    LinkGraphicItem* createBuildingLink(PinGraphicItem* anchor, const QPointF& scenePos);
    void weakenLinks();
    void finishBuildingLinks(QGraphicsSceneMouseEvent* event);
    void applyBuildingLinks(const QList<LinkGraphicItem*>& toCreate,
                            const QList<LinkGraphicItem*>& toRemove, QWidget* parent);
    void clearBuildingLinks();
    static void setLinksWeak(const QSet<LinkGraphicItem*>& links, bool weak);

    void addAction(QMenu& menu, const char* name) const;
    void runInErrorBox(const QString& title, const std::function<void()>& work);

    QMap<ElementBase*, GraphicItemBase*> _items;
    QSet<ElementBase*> _elements; // those added with addItem
    PinGraphicItem* _pHoveredPin = nullptr;
    PinGraphicItem* _pSourcePin = nullptr;
    QSet<LinkGraphicItem*> _weakLinks;
    QSet<LinkGraphicItem*> _pickedLinks;
    QSet<LinkGraphicItem*> _buildingLinks; // owned
    bool _bSelectionUpdating = false;
    // While the selection is deleted: the elements whose items went.
    QSet<ElementBase*>* _pRemovedElements = nullptr;
    bool _bApplyingLinks = false;
    // QAbstractSlider::SliderSingleStepAdd or SliderSingleStepSub, 0 for none.
    int _scrollX = 0;
    int _scrollY = 0;
    QTimer _scrollTimer;
    BulkMove _bulkMove{*this};
    QHash<QString, QAction*> _actions; // the main window's
};

} // namespace Bench
