// The editor scene of the flow view: either every flow of the project at
// once (the main view) or the content of one open group. It picks the item of
// each element, follows the element events, and creates blocks, groups,
// custom sensor flows and exported pins from the pool's drags. GUI thread only.
#pragma once

#include "Bench/BuilderSceneBase.h"
#include "Bench/ElementObserverHandler.h"

#include <functional>
#include <string>

namespace Bench
{

class ExportLinkElement;
class FilterGroupElement;
class FilterManagerElement;
class PanelElement;

class BENCH_CORE_API FlowBuilderScene : public BuilderSceneBase
{
    Q_OBJECT

public:
    explicit FlowBuilderScene(QObject* parent = nullptr);
    ~FlowBuilderScene() override;

    // Only remembered; no rebuild.
    void setFilterContainer(FilterManagerElement* flow);
    // Null shows the main view; a change rebuilds the scene.
    void setContainerElement(FilterGroupElement* group);
    FilterGroupElement* getGroup() const { return _pGroup; }
    FilterManagerElement* getFilterContainer() const { return _pFilterManager; }
    const std::string& getRequiredViewport() const { return _requiredViewport; }

    ElementBase* getContainerElement() const override;
    PanelManager* getPanelManager() const override;
    QStringList getAcceptedMimetypes() const override;
    void reset() override;
    void updateWeakingLinks(LinkGraphicItem* link, QSet<LinkGraphicItem*>& weak) const override;

signals:
    void editingGroup();
    void closingGroup();

protected:
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void elementEvent(const ElementEvent& event) override;

private:
    // One undo step: create at the drop point, select, give the focus back.
    void createDropped(QGraphicsSceneDragDropEvent* event, const QString& undoText,
                       const QString& title, const QString& text,
                       const std::function<ElementBase*(const QPoint&)>& create);
    void addPanelItem(PanelElement* panel);
    void addExportLinkItem(ExportLinkElement* link);
    // A link drawn in the container shown.
    bool isShownScope(const ElementBase* scope) const;
    // The parent of a block or group is the container shown.
    bool isShownParent(const ElementBase* parent) const;
    // Installs the viewport a panel asked for once the scene has a view.
    void installRequiredViewport();

    std::string _requiredViewport;
    std::string _pendingViewport; // asked for while no view was attached
    FilterManagerElement* _pFilterManager = nullptr;
    FilterGroupElement* _pGroup = nullptr;
    ElementObserverHandler _projectObserver;
};

} // namespace Bench
