// The "Flow" dock: the project as a tree of flows, blocks, groups, panels
// and slides, kept in step with the application's selection. The flow,
// group or slide the editor shows is marked; while a group is edited the
// tree narrows to its flow, its enclosing groups and its contents. Its
// header buttons add a flow or a slide, delete the selection and start,
// stop or step the current flow. Needs the main window. GUI thread only.
#pragma once

#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"
#include "Bench/SelectionableObject.h"

#include <QDockWidget>
#include <QItemSelection>
#include <QModelIndex>

#include <memory>

namespace Bench
{

class CustomModel;
class ElementBase;
class FilterGroupElementBase;
class FilterManagerElement;
class LabelLevel;

class FlowDock : public QDockWidget, public SelectionableObject, public ElementObserver
{
    Q_OBJECT

public:
    explicit FlowDock(QWidget* parent = nullptr);
    ~FlowDock() override;

    void onSelectionChanged(const QSet<ElementBase*>& elements) override;

public slots:
    // Connected by name to the header buttons and the tree.
    void on_addFilterMgrButton_clicked();
    void on_addSlideButton_clicked();
    void on_deleteButton_clicked();
    void on_startStopButton_clicked();
    void on_stepButton_clicked();
    void on_itemsView_doubleClicked(const QModelIndex& activatedItemIndex);
    void onSelectChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    // Spelled as the main window's signals, which they are connected to.
    void onEditingElementChanged(Bench::ElementBase* pPrevElement);
    void onCurrentFilterContainerChanged(Bench::FilterGroupElementBase* pPrevious);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void elementEvent(const ElementEvent& event) override;

private:
    struct Form;

    void buildForm();
    void buildMainLevels();
    void buildGroupLevels(FilterGroupElementBase* group);
    void setModel(CustomModel* model);
    void expandSlides();
    void setMarked(CustomModel* model, ElementBase* element, bool marked);
    void unmarkAll(CustomModel* model, bool slidesToo);
    void refreshRunButtons(FilterManagerElement* flow);
    FilterManagerElement* currentFlowRow() const;

    std::unique_ptr<Form> _form;
    CustomModel* _mainModel = nullptr;    // owned
    CustomModel* _groupModel = nullptr;   // owned
    CustomModel* _currentModel = nullptr; // one of the two; null until the first switch
    LabelLevel* _slidesLabel = nullptr;   // owned by the main model's levels
    bool _synchronizing = false;          // set while the dock applies a selection itself
    ElementObserverHandler _projectHandler;
};

} // namespace Bench
