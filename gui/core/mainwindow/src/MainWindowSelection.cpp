// What the main window edits and what is selected: the editing element, the
// current flow or group, the slide preview, the shared selection and the
// recount that enables the editing actions, kept right by element events.
#include "Bench/MainWindow.h"

#include "Bench/BuilderSceneBase.h"
#include "Bench/CentralView.h"
#include "Bench/ElementEvents.h"
#include "Bench/ElementRole.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FlowBuilderScene.h"
#include "Bench/GraphicItemBase.h"
#include "Bench/Project.h"
#include "Bench/SceneTabView.h"
#include "Bench/SelectionRecount.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/SlideBuilderScene.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerScene.h"

#include <QCoreApplication>

namespace Bench
{

// Makes the element the edited one and brings view, scene, current container and selection in line
// with it. Each of the three views first switches the tab and the shown content, then assigns
// _editingElement and emits editingElementChanged with the previous element, so listeners that
// read the member already find the new one. Selection changes come after that, because they depend
// on the new state.
void MainWindow::setEditingElement(ElementBase* element)
{
    // Null means the project, so a caller can leave a group or slide without knowing what to go
    // back to.
    if (!element)
        element = _project;
    if (element == _editingElement)
        return;
    // A flow is shown inside the project view, so it never becomes the editing element. The inner
    // call returns at once if the project is already edited, and the container is then set to this
    // flow last, overriding whatever the project branch chose.
    if (element->is(ElementType::FilterManager))
    {
        setEditingElement(_project);
        setCurrentFilterContainer(static_cast<FilterManagerElement*>(element));
        return;
    }

    ElementBase* previous = _editingElement;
    SceneTabView* tabs = get_sceneTabs();
    if (element->is(ElementType::Project))
    {
        _flowBuilderScene->setContainerElement(nullptr);
        if (tabs)
            tabs->selectMainScene();
        showFlowScene();
        _editingView->update_mode(EditingView::ProjectView);
        _currentScene = _flowBuilderScene;
        _editingElement = _project;
        emit editingElementChanged(previous);
        // While a project loads, the current container stays as it is and no group is selected or
        // centred; the selection is just cleared.
        if (_bLoadingProject)
        {
            notifySelectionCleared(true);
        }
        else
        {
            // Leaving a group hands the current container back to the flow that holds it. When the
            // group is being destroyed this also moves the container off it before
            // onElementDestroying() makes its own check.
            if (_currentFilterContainer && _currentFilterContainer->is(ElementType::FilterGroup))
                setCurrentFilterContainer(_currentFilterContainer->getFilterManager());
            // The group just left, or null if the previous element was something else or is the
            // one being destroyed. The comparison with _destroyingElement comes before is(), so
            // nothing is asked of a dying element.
            auto* group =
                previous && previous != _destroyingElement && previous->is(ElementType::FilterGroup)
                    ? static_cast<FilterGroupElement*>(previous)
                    : nullptr;
            // A group directly under a flow is selected and centred, so the user sees where they
            // came from. For a group nested in another group the selection is cleared instead.
            // zoomItem() works here because _currentScene was set above.
            if (group && group->getParent()->is(ElementType::FilterManager))
            {
                notifySelectionChanged(group, true);
                zoomItem(group);
            }
            else
            {
                notifySelectionCleared(true);
            }
        }
        _editingView->update_closable(false);
        _editingView->update_zoomable(true);
    }
    else if (element->is(ElementType::FilterGroup))
    {
        auto* group = static_cast<FilterGroupElement*>(element);
        _flowBuilderScene->setContainerElement(group);
        if (tabs)
            tabs->selectGroup(group);
        showFlowScene();
        _editingView->update_mode(EditingView::GroupView);
        _currentScene = _flowBuilderScene;
        _editingElement = group;
        emit editingElementChanged(previous);
        setCurrentFilterContainer(group);
        notifySelectionCleared(true);
        _editingView->update_closable(true);
        _editingView->update_zoomable(true);
    }
    else if (element->is(ElementType::Slide))
    {
        auto* slide = static_cast<SlideElement*>(element);
        if (tabs)
            tabs->selectSlide(slide);
        _slideBuilderScene->showSlide(slide);
        _slideViewerScene->showSlide(slide);
        _editingView->update_mode(EditingView::SlideView);
        _editingElement = slide;
        emit editingElementChanged(previous);
        // Has to follow the assignment of _editingElement, which updateSlideView() tests before it
        // picks the edit or the preview scene and sets _currentScene.
        updateSlideView();
        notifySelectionCleared(true);
        _editingView->update_closable(false);
        _editingView->update_zoomable(false);
    }
    else
    {
        // Not a view of its own (the flow dock passes a pin's block): the
        // view stays, only the scene's state is told again.
        _editingView->update_closable(false);
        _editingView->update_zoomable(false);
    }
    // The slots for the current scene ignore signals from other scenes, so what they worked out
    // belongs to the scene shown before. Emitting both signals by hand has the selection and
    // element counts taken again. A slide in preview has no current builder scene, and nothing is
    // emitted.
    if (BuilderSceneBase* scene = getCurrentBuilderScene())
    {
        emit scene->selectionChanged();
        emit scene->elementAdded();
    }
}

// Puts the flow scene in the central view and turns zooming and editing back on, since a slide
// preview switches both off. It does not set _currentScene; setEditingElement() does that right
// after the call.
void MainWindow::showFlowScene()
{
    if (CentralView* view = get_centralView())
    {
        view->setScene(_flowBuilderScene);
        view->setZoomable(true);
        view->setEditMode(true);
        view->fitInSceneContent();
    }
    applyStylesheet();
}

// Gives the scene that can be edited now, or null when there is none, as in slide preview. Callers
// must handle null.
BuilderSceneBase* MainWindow::getCurrentBuilderScene() const
{
    if (_currentScene == _flowBuilderScene)
        return _flowBuilderScene;
    if (_currentScene == _slideBuilderScene)
        return _slideBuilderScene;
    return nullptr;
}

// Chooses between the editable slide scene and the viewer scene from the preview flag. It can run
// again when that flag changes, and if no slide is being edited it only reapplies the style sheet.
void MainWindow::updateSlideView()
{
    CentralView* view = get_centralView();
    if (_editingElement && _editingElement->is(ElementType::Slide))
    {
        const bool preview = get_preview();
        // Null in preview: getCurrentBuilderScene() then returns null, so selection recounts and
        // zoomItem() do nothing until editing resumes.
        _currentScene = preview ? nullptr : _slideBuilderScene;
        if (view)
        {
            view->setScene(preview ? static_cast<QGraphicsScene*>(_slideViewerScene)
                                   : static_cast<QGraphicsScene*>(_slideBuilderScene));
            view->setEditMode(!preview);
            view->setZoomable(!preview);
        }
        _editingView->update_zoomable(!preview);
        if (view)
            view->autoFitInView();
    }
    applyStylesheet();
}

// The container may be a flow or a group, but the flow scene is given the flow in both cases. With
// null the scene keeps the flow it had. The member is changed before the signal, which carries the
// old container, and setting the same container again emits nothing.
void MainWindow::setCurrentFilterContainer(FilterGroupElementBase* container)
{
    if (container == _currentFilterContainer)
        return;
    FilterGroupElementBase* previous = _currentFilterContainer;
    _currentFilterContainer = container;
    if (container)
        _flowBuilderScene->setFilterContainer(container->getFilterManager());
    emit currentFilterContainerChanged(previous);
}

FilterManagerElement* MainWindow::getCurrentFilterManager() const
{
    return _currentFilterContainer ? _currentFilterContainer->getFilterManager() : nullptr;
}

// Centres the view on the element's item and leaves the zoom factor alone. Nothing happens if no
// builder scene is current or the scene has no item for the element.
void MainWindow::zoomItem(ElementBase* element)
{
    BuilderSceneBase* scene = getCurrentBuilderScene();
    CentralView* view = get_centralView();
    if (!scene || !view || !element)
        return;
    if (GraphicItemBase* item = scene->itemFromElement(element))
        view->centerOn(item);
}

void MainWindow::unselectElements()
{
    notifySelectionCleared(true);
}

void MainWindow::setCurrentProperty(PropertyElement* property)
{
    emit currentPropertyChanged(property);
}

void MainWindow::onSceneTabsElementSelected(ElementBase* pElement)
{
    setEditingElement(pElement);
}

// Relies on sender(), so it has to be reached through a scene's signal. Signals from a scene that
// is not current are dropped, otherwise a hidden scene could overwrite the counts and flags of the
// visible one.
void MainWindow::onCurrentSceneSelectionChanged()
{
    auto* scene = qobject_cast<BuilderSceneBase*>(sender());
    if (!scene || scene != getCurrentBuilderScene())
        return;
    // One recount supplies both the counts and the flags, so the enabled actions match the
    // selection they were computed from.
    const SelectionRecount recount(scene->getSelectedElements(), _editingElement);
    const SelectionStats& counts = recount.getStats();
    _selectedItems->update_blocks(counts.blocks);
    _selectedItems->update_groups(counts.groups);
    _selectedItems->update_embeddableGroups(counts.embeddableGroups);
    _selectedItems->update_panels(counts.panels);
    _selectedItems->update_links(counts.links);
    _selectedItems->update_datapins(counts.datapins);
    _selectedItems->update_sharedpins(counts.sharedpins);
    _selectedItems->update_exportedpins(counts.exportedpins);
    _selectedItems->update_count(counts.count);
    const SelectionFlagValues& flags = recount.getFlags();
    _selectionFlags->update_renamable(flags.renamable);
    _selectionFlags->update_deletable(flags.deletable);
    _selectionFlags->update_inputPinAdjustable(flags.inputPinAdjustable);
    _selectionFlags->update_outputPinAdjustable(flags.outputPinAdjustable);
    _selectionFlags->update_copyable(flags.copyable);
    _selectionFlags->update_groupable(flags.groupable);
    _selectionFlags->update_ungroupable(flags.ungroupable);
    _selectionFlags->update_editable(flags.editable);
    _selectionFlags->update_sharable(flags.sharable);
    _selectionFlags->update_exportable(flags.exportable);
}

void MainWindow::onCurrentSceneElementAddedOrRemoved()
{
    auto* scene = qobject_cast<BuilderSceneBase*>(sender());
    if (scene && scene == getCurrentBuilderScene())
        update_selectable(scene->getElementsCount() > 0);
}

// Edits the set in place: an empty selection is replaced by the editing element, so with nothing
// picked the selection stands for the project, group or slide being edited.
void MainWindow::onChangingSelection(QSet<ElementBase*>& elements)
{
    if (elements.isEmpty() && _editingElement)
        elements.insert(_editingElement);
}

// Lets the current flow follow the selection, but only in the project view and only when the
// synchronizer yields a single element. Inside a group the container must stay that group. A
// selected group yields its flow, not itself.
void MainWindow::onSelectionChanged(const QSet<ElementBase*>&)
{
    ElementBase* single = _selectionSynchronizer->tryGetOneElement();
    if (!single || _editingElement != _project)
        return;
    if (single->is(ElementType::Filter))
        setCurrentFilterContainer(static_cast<FilterElement*>(single)->getFilterManager());
    else if (single->is(ElementType::FilterGroup))
        setCurrentFilterContainer(static_cast<FilterGroupElement*>(single)->getFilterManager());
    else if (single->is(ElementType::FilterManager))
        setCurrentFilterContainer(static_cast<FilterManagerElement*>(single));
}

void MainWindow::elementEvent(const ElementEvent& event)
{
    ElementBase* element = event.getElement();
    switch (event.type())
    {
    // The first flow created while no container is set becomes the current one; later flows do not
    // take its place.
    case CreateEventType:
        if (!_currentFilterContainer && element->is(ElementType::FilterManager))
            setCurrentFilterContainer(static_cast<FilterManagerElement*>(element));
        break;
    case DestroyingEventType:
        onElementDestroying(element);
        break;
    // Second half of a flow's removal: onElementDestroying() has cleared the container if it was
    // this flow, and here the first remaining flow takes over. first() needs a non-empty list,
    // hence the test. During loading no replacement is chosen.
    case DestroyEventType:
        if (!_bLoadingProject && !_currentFilterContainer &&
            element->is(ElementType::FilterManager) && !_project->getFilterManagers().isEmpty())
            setCurrentFilterContainer(_project->getFilterManagers().first());
        break;
    case ChangeEventType:
        onElementChanged(static_cast<const ChangeElementEvent&>(event));
        break;
    case RenameEventType:
        if (element == _project)
            updateWindowTitle();
        break;
    case ResetEventType:
        if (element->is(ElementType::FilterManager))
            updateStartStopButton();
        else if (element == _project)
            updateWindowTitle();
        break;
    case ChangeStyleSheetEventType:
        if (element == _editingElement)
            applyStylesheet();
        break;
    default:
        break;
    }
}

// Drops the window's references to an element while it still exists. Editing moves to the project
// first, which may already move the container elsewhere; the container is then cleared if it still
// is this element.
void MainWindow::onElementDestroying(ElementBase* element)
{
    if (element == _editingElement)
    {
        // The dying element must not become the selection on the way out.
        _destroyingElement = element;
        setEditingElement(_project);
        _destroyingElement = nullptr;
    }
    if (_currentFilterContainer && element == _currentFilterContainer)
    {
        // The member is cleared before the signal, so listeners reading it find null and get the
        // dying container only as the argument.
        FilterGroupElementBase* previous = _currentFilterContainer;
        _currentFilterContainer = nullptr;
        emit currentFilterContainerChanged(previous);
    }
}

// Keeps the started flag in step with a flow when a property of one of its direct children
// changes. One running flow is enough to set the flag, but one stopped flow does not settle it, so
// that case goes to updateStartStopButton().
void MainWindow::onElementChanged(const ChangeElementEvent& event)
{
    if (event.hint() != PropertyChangeHint)
        return;
    ElementBase* parent = event.getElement()->tryGetParent();
    if (!parent || !parent->is(ElementType::FilterManager))
        return;
    const bool flowStarted = static_cast<FilterManagerElement*>(parent)->isStarted();
    if (flowStarted && !get_started())
        set_started(true);
    else if (!flowStarted && get_started())
        updateStartStopButton();
}

void MainWindow::updateWindowTitle()
{
    const QString name = _project->getElementName();
    const QString application = QCoreApplication::applicationName();
    // Qt shows the "[*]" placeholder as an asterisk while the window is marked modified and hides
    // it otherwise. With application "App" and project "Demo" the title is "App - Demo[*]"; with
    // an empty name it is "App[*]".
    setWindowTitle(name.isEmpty() ? application + "[*]" : application + " - " + name + "[*]");
}

} // namespace Bench
