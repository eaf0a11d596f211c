/*
 * Builds the dock's widgets and two tree models, one for the whole project and one for the group
 * being edited, and swaps them in a single tree view. Signals of the main window choose the model
 * and the marked row. Rows picked in the tree go out through notifySelectionChanged, and
 * selections made elsewhere come in through onSelectionChanged. Indexes are looked up in
 * _currentModel, so it must name the model the view shows. Start, stop and step act on the tree's
 * current row, and only when that row is a flow.
 */
#include "Bench/FlowDock.h"

#include "Bench/CommandGuard.h"
#include "Bench/CustomModel.h"
#include "Bench/DialogPresenter.h"
#include "Bench/ElementDestruction.h"
#include "Bench/ElementEvents.h"
#include "Bench/ElementLevels.h"
#include "Bench/ElementNames.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/GroupLevels.h"
#include "Bench/MainWindow.h"
#include "Bench/PluginDockInstaller.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/PropertySetters.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/SlideElement.h"
#include "Bench/UndoEngine.h"
#include "Bench/UniqueName.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace Bench
{

// Plain pointers into the dock's widget tree. setWidget makes content a child of the dock, so Qt
// deletes the widgets and this struct frees none of them.
struct FlowDock::Form
{
    QWidget* content = nullptr;
    QWidget* titleWidget = nullptr;
    QPushButton* addFilterMgrButton = nullptr;
    QPushButton* addSlideButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* startStopButton = nullptr;
    QPushButton* stepButton = nullptr;
    QTreeView* itemsView = nullptr;
};

namespace
{

QPushButton* squareButton(QWidget* parent, const char* name, const QIcon& icon,
                          const QString& toolTip)
{
    auto* button = new QPushButton(parent);
    // More than a label: connectSlotsByName pairs the name addSlideButton with
    // on_addSlideButton_clicked. Renaming a button without its slot still compiles but leaves the
    // button dead.
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setFlat(true);
    button->setToolTip(toolTip);
    button->setProperty("QssSquareButton", 20);
    return button;
}

QFont markedFont()
{
    QFont font;
    font.setWeight(75);
    font.setUnderline(true);
    return font;
}

MainWindow& mainWindow()
{
    return MainWindow::instance();
}

// Null gives null, which setMarked ignores, so callers need not check for a missing container.
FilterManagerElement* flowOf(FilterGroupElementBase* container)
{
    return container ? container->getFilterManager() : nullptr;
}

void warn(QWidget* parent, const QString& title, const QString& text)
{
    DialogPresenter::showPlainMessage(QMessageBox::Warning, parent, title, text);
}

} // namespace

FlowDock::FlowDock(QWidget* parent)
    : QDockWidget(parent), _form(std::make_unique<Form>()), _projectHandler(*this, nullptr)
{
    // The installer's own look-up: a missing window fails as it does,
    // before anything of the dock exists.
    PluginDockInstaller().getMainWindow();
    _mainModel = new CustomModel(&Project::instance());
    _groupModel = new CustomModel(&Project::instance());
    _projectHandler.setNotifier(&Project::instance());
    buildForm();
    buildMainLevels();
    // Works only after buildForm has named the buttons and the tree and placed them under the
    // dock. onSelectChanged and onCurrentChanged do not follow the naming pattern; setModel
    // connects them, because the view gets a new selection model with each model.
    QMetaObject::connectSlotsByName(this);
    MainWindow& window = mainWindow();
    connect(&window, &MainWindow::editingElementChanged, this, &FlowDock::onEditingElementChanged);
    connect(&window, &MainWindow::currentFilterContainerChanged, this,
            &FlowDock::onCurrentFilterContainerChanged);
    // The signals tell of later changes only, so the window's present state is taken over here. If
    // nothing is being edited yet, the tree stays without a model and _currentModel stays null.
    onEditingElementChanged(nullptr);
}

// The order matters: project events stop first, then the view lets go of its model, then the
// models are deleted. The view is a child widget and is still alive here, so it must not be left
// with a deleted model.
FlowDock::~FlowDock()
{
    _projectHandler.setNotifier(nullptr);
    if (_form->itemsView)
        _form->itemsView->setModel(nullptr);
    delete _groupModel;
    delete _mainModel;
}

void FlowDock::buildForm()
{
    if (objectName().isEmpty())
        setObjectName("FlowDock");
    resize(318, 265);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QString());
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setWindowTitle(QCoreApplication::translate("FlowDock", "Flow"));

    Form& f = *_form;
    f.content = new QWidget;
    f.content->setObjectName("content");
    f.content->setMinimumSize(0, 0);
    f.content->setMaximumSize(16777215, 16777215);
    f.content->setFocusPolicy(Qt::NoFocus);
    auto* verticalLayout = new QVBoxLayout(f.content);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    f.titleWidget = new QWidget(f.content);
    f.titleWidget->setObjectName("titleWidget");
    f.titleWidget->setProperty("QssDockHeader", true);
    auto* horizontalLayout = new QHBoxLayout(f.titleWidget);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(2);
    horizontalLayout->setSizeConstraint(QLayout::SetMinimumSize);
    horizontalLayout->setContentsMargins(2, 2, 2, 2);
    auto tr = [](const char* text) { return QCoreApplication::translate("FlowDock", text); };
    f.addFilterMgrButton =
        squareButton(f.titleWidget, "addFilterMgrButton", QIcon(":/Bench/AddFilterManager"),
                     tr("Add new flow to project"));
    f.addSlideButton = squareButton(f.titleWidget, "addSlideButton", QIcon(":/Bench/AddSlide"),
                                    tr("Add new slide to project"));
    f.deleteButton = squareButton(f.titleWidget, "deleteButton", QIcon(":/Bench/Delete"),
                                  tr("Remove selected element(s)"));
    // Nothing is selected and no flow row is current at first, so delete, start/stop and step all
    // begin disabled.
    f.deleteButton->setEnabled(false);
    // One button shows both commands: Qt draws the Off icon while it is unchecked, offering start,
    // and the On icon while it is checked, offering stop.
    QIcon startStop;
    startStop.addFile(":/Bench/StartLocal", QSize(), QIcon::Normal, QIcon::Off);
    startStop.addFile(":/Bench/StopLocal", QSize(), QIcon::Normal, QIcon::On);
    f.startStopButton = squareButton(f.titleWidget, "startStopButton", startStop,
                                     tr("Start/Stop the current flow"));
    f.startStopButton->setEnabled(false);
    // Without this, setChecked in refreshRunButtons and elementEvent would have no effect and the
    // icon would not change.
    f.startStopButton->setCheckable(true);
    f.startStopButton->setStyleSheet(
        "QPushButton:checked { border: 1px solid transparent; background: none; }"
        "QPushButton:checked:hover { background: #777; border-color: #444; }");
    f.stepButton = squareButton(f.titleWidget, "stepButton", QIcon(":/Bench/StepLocal"),
                                tr("Process one step about selected flow"));
    f.stepButton->setEnabled(false);
    horizontalLayout->addWidget(f.addFilterMgrButton);
    horizontalLayout->addWidget(f.addSlideButton);
    horizontalLayout->addWidget(f.deleteButton);
    // Takes up the spare width, which pushes the start/stop and step buttons to the right edge.
    horizontalLayout->addItem(
        new QSpacerItem(13, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    horizontalLayout->addWidget(f.startStopButton);
    horizontalLayout->addWidget(f.stepButton);
    verticalLayout->addWidget(f.titleWidget);

    auto* verticalLayout2 = new QVBoxLayout;
    verticalLayout2->setObjectName("verticalLayout_2");
    verticalLayout2->setContentsMargins(0, 0, 0, 0);
    f.itemsView = new QTreeView(f.content);
    f.itemsView->setObjectName("itemsView");
    f.itemsView->setFocusPolicy(Qt::NoFocus);
    f.itemsView->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::SelectedClicked);
    f.itemsView->setTabKeyNavigation(true);
    f.itemsView->setProperty("showDropIndicator", true);
    f.itemsView->setDragEnabled(true);
    f.itemsView->setDragDropOverwriteMode(false);
    f.itemsView->setDragDropMode(QAbstractItemView::InternalMove);
    f.itemsView->setDefaultDropAction(Qt::MoveAction);
    f.itemsView->setAlternatingRowColors(false);
    f.itemsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // on_deleteButton_clicked relies on whole rows: selectedRows returns only rows that are
    // selected in full.
    f.itemsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    f.itemsView->setIndentation(10);
    // A double click opens the element in on_itemsView_doubleClicked, so it must not fold or
    // unfold the row as well.
    f.itemsView->setExpandsOnDoubleClick(false);
    f.itemsView->setHeaderHidden(true);
    verticalLayout2->addWidget(f.itemsView);
    verticalLayout->addLayout(verticalLayout2);
    setWidget(f.content);
}

// Describes the main tree by nesting levels: Flows holds flows with their filters and groups,
// Panels holds panels, and Slides holds slides with their panels. The slides label is kept in a
// member because expandSlides needs its index later.
void FlowDock::buildMainLevels()
{
    auto* project = new ProjectLevel;
    auto* flows = new LabelLevel(QCoreApplication::translate("FlowDock", "Flows"));
    auto* flow = new FilterManagerLevel;
    flow->addLevel(new FilterLevel);
    flow->addLevel(new FilterGroupLevel);
    flows->addLevel(flow);
    project->addLevel(flows);
    auto* panels = new LabelLevel(QCoreApplication::translate("FlowDock", "Panels"));
    panels->addLevel(new PanelLevel);
    project->addLevel(panels);
    _slidesLabel = new LabelLevel("Slides");
    auto* slide = new SlideLevel;
    slide->addLevel(new PanelLevel);
    _slidesLabel->addLevel(slide);
    project->addLevel(_slidesLabel);
    project->setModel(_mainModel);
}

// Builds one nested level per enclosing group. For a group B inside a group A of flow F the chain
// becomes A, B, and the levels nest as F, A, B, with the groups and filters of B below. The group
// model's root must be cleared beforehand, or the levels of the group edited before would remain.
void FlowDock::buildGroupLevels(FilterGroupElementBase* group)
{
    // The enclosing groups, outermost first.
    QList<FilterGroupElement*> chain;
    // Walks up the parents and stops at the first one that is not a group, which leaves the flow
    // out of the chain; it has its own level below.
    for (ElementBase* e = group; e && e->is(FilterGroupElement::Type); e = e->getParent())
        chain.prepend(static_cast<FilterGroupElement*>(e));
    LevelBase* level = new FilterManagerLevel(group->getFilterManager());
    level->setModel(_groupModel);
    for (FilterGroupElement* enclosing : chain)
    {
        auto* inner = new FilterGroupLevel(enclosing);
        level->addLevel(inner);
        level = inner;
    }
    level->addLevel(new FilterGroupLevel);
    level->addLevel(new FilterLevel);
}

// Shows the given model in the tree. Asking for the current one changes nothing, so the selection
// and the expanded rows are kept when editing moves from one group to another.
void FlowDock::setModel(CustomModel* model)
{
    if (model == _currentModel)
        return;
    _currentModel = model;
    QTreeView* view = _form->itemsView;
    if (QItemSelectionModel* old = view->selectionModel())
    {
        // Disconnected before it is cleared: otherwise clearing would reach onSelectChanged and
        // announce a selection change that the user did not make, at a time when _currentModel
        // already names the new model.
        disconnect(old, nullptr, this, nullptr);
        disconnect(this, nullptr, old, nullptr);
        old->clearSelection();
    }
    view->setModel(model);
    // Must follow the view's setModel, which creates the selection model these connections need.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FlowDock::onSelectChanged, Qt::UniqueConnection);
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FlowDock::onCurrentChanged, Qt::UniqueConnection);
}

void FlowDock::expandSlides()
{
    _form->itemsView->expandToDepth(1);
    // The slides label belongs to the main tree alone, so its index means nothing while the group
    // tree is shown.
    if (_currentModel == _mainModel)
        _form->itemsView->expand(_mainModel->indexFromLevel(_slidesLabel));
}

// Marks a row by giving it a font of its own. An invalid QVariant takes the mark away, as a Qt
// view then falls back to its normal font.
void FlowDock::setMarked(CustomModel* model, ElementBase* element, bool marked)
{
    if (element)
        model->setCustomData(element, marked ? QVariant(markedFont()) : QVariant(), Qt::FontRole);
}

// Clears the mark on every flow, and on every slide if asked, so no one has to remember which row
// was marked last. The group tree has no slide rows and passes false.
void FlowDock::unmarkAll(CustomModel* model, bool slidesToo)
{
    Project& project = Project::instance();
    for (FilterManagerElement* flow : project.getFilterManagers())
        setMarked(model, flow, false);
    if (slidesToo)
    {
        for (SlideElement* slide : project.getSlides())
            setMarked(model, slide, false);
    }
}

// Chooses the tree from what the window is editing now; the previous element is not used. A group
// gets the group tree with its flow marked. Anything else gets the main tree, where the slide
// being edited is marked, or else the current flow.
void FlowDock::onEditingElementChanged(ElementBase*)
{
    MainWindow& window = mainWindow();
    ElementBase* editing = window.getEditingElement();
    if (!editing)
        return;
    if (editing->is(FilterGroupElement::Type))
    {
        auto* group = static_cast<FilterGroupElement*>(editing);
        // The levels of the group edited before go first, since buildGroupLevels only adds.
        _groupModel->getRootLevel()->clear();
        buildGroupLevels(group);
        setModel(_groupModel);
        unmarkAll(_groupModel, false);
        setMarked(_groupModel, group->getFilterManager(), true);
        _form->itemsView->expandAll();
        return;
    }
    if (_currentModel != _mainModel)
    {
        // The view moves to the main model before the group levels are cleared, so it does not
        // show a tree that is being emptied.
        setModel(_mainModel);
        _groupModel->getRootLevel()->clear();
        expandSlides();
    }
    unmarkAll(_mainModel, true);
    if (editing->is(SlideElement::Type))
        setMarked(_mainModel, editing, true);
    else
        setMarked(_mainModel, window.getCurrentFilterManager(), true);
}

// Moves the mark from the previous flow to the current one, but only while the project itself is
// edited. For a group or a slide the mark is set by onEditingElementChanged and must stay.
void FlowDock::onCurrentFilterContainerChanged(FilterGroupElementBase* pPrevious)
{
    MainWindow& window = mainWindow();
    if (!window.getEditingElement() || !window.getEditingElement()->is(Project::Type))
        return;
    setMarked(_mainModel, flowOf(pPrevious), false);
    if (FilterGroupElementBase* container = window.getCurrentFilterContainer())
    {
        setMarked(_mainModel, flowOf(container), true);
        _form->itemsView->expand(_currentModel->indexFromElement(container));
    }
}

// Passes the rows just added to the tree's selection on to the application. Rows without an
// element, for which the look-up gives null, are left out.
void FlowDock::onSelectChanged(const QItemSelection& selected, const QItemSelection&)
{
    QSet<ElementBase*> elements;
    for (const QModelIndex& index : selected.indexes())
    {
        if (ElementBase* element = _currentModel->elementFromIndex(index))
            elements.insert(element);
    }
    notifySelectionChanged(elements, false);
    // The argument holds only the newly selected rows. Taking one of three rows out of the
    // selection leaves it empty, so the delete button asks the shared selection instead.
    SelectionSynchronizer* synchronizer = getCurrentSelection();
    _form->deleteButton->setEnabled(synchronizer && !synchronizer->getElements().isEmpty());
}

// Brings a selection made elsewhere into the tree. The flag stops a call that comes back while the
// rows are being selected, and the null check covers the time before the first model is set.
void FlowDock::onSelectionChanged(const QSet<ElementBase*>& elements)
{
    if (_synchronizing || !_currentModel)
        return;
    _synchronizing = true;
    QTreeView* view = _form->itemsView;
    _form->deleteButton->setEnabled(!elements.isEmpty());
    // Selected in one call: the tree repaints the whole selection per call.
    QItemSelection rows;
    QModelIndex last;
    for (ElementBase* element : elements)
    {
        // An element may have no row in the tree shown, for instance a slide while the group tree
        // is up. It is skipped here but still counts for the delete button.
        const QModelIndex index = _currentModel->indexFromElement(element);
        if (!index.isValid())
            continue;
        rows.select(index, index);
        view->expand(index);
        last = index;
    }
    view->selectionModel()->select(rows,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Scrolls only for a single element that has a row; with several there is no one row to bring
    // into view.
    if (elements.size() == 1 && last.isValid())
        view->scrollTo(last, QAbstractItemView::EnsureVisible);
    _synchronizing = false;
}

// Opens a flow, group or slide for editing. For any other element its parent is opened and the
// view zooms to the element. The element is looked up first, because changing the edited element
// can swap the tree's model and leave the index behind.
void FlowDock::on_itemsView_doubleClicked(const QModelIndex& activatedItemIndex)
{
    ElementBase* element = activatedItemIndex.isValid()
                               ? _currentModel->elementFromIndex(activatedItemIndex)
                               : nullptr;
    if (!element)
        return;
    MainWindow& window = mainWindow();
    if (element->is(FilterGroupElement::Type) || element->is(FilterManagerElement::Type) ||
        element->is(SlideElement::Type))
    {
        window.setEditingElement(element);
        return;
    }
    // Keeps onSelectionChanged from applying a selection to the tree while the editor moves and
    // the element is announced.
    _synchronizing = true;
    window.setEditingElement(element->getParent());
    window.zoomItem(element);
    notifySelectionChanged(element, false);
    _synchronizing = false;
}

// Gives the flow on the tree's current row, or null if there is no such row or it holds something
// else. The current row is not the selection: several rows can be selected, but only one is
// current.
FilterManagerElement* FlowDock::currentFlowRow() const
{
    const QModelIndex current = _form->itemsView->currentIndex();
    ElementBase* element = current.isValid() ? _currentModel->elementFromIndex(current) : nullptr;
    return element && element->is(FilterManagerElement::Type)
               ? static_cast<FilterManagerElement*>(element)
               : nullptr;
}

// A null flow turns both buttons off, a running flow shows stop and blocks stepping, and a stopped
// flow offers start and step. In Qt setChecked does not emit clicked, so updating the button does
// not start or stop anything.
void FlowDock::refreshRunButtons(FilterManagerElement* flow)
{
    _form->startStopButton->setEnabled(flow != nullptr);
    _form->startStopButton->setChecked(flow && flow->isStarted());
    _form->stepButton->setEnabled(flow && !flow->isStarted());
}

void FlowDock::onCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    ElementBase* element = current.isValid() ? _currentModel->elementFromIndex(current) : nullptr;
    refreshRunButtons(element && element->is(FilterManagerElement::Type)
                          ? static_cast<FilterManagerElement*>(element)
                          : nullptr);
}

// Keeps the run buttons right when a flow starts or stops by other means than this dock. Any
// property change of the current flow leads to a fresh look at isStarted.
void FlowDock::elementEvent(const ElementEvent& event)
{
    // These tests must come before the casts: the type shows that the event has a hint, and the
    // hint shows that it carries a property.
    if (event.type() != ChangeEventType ||
        static_cast<const ChangeElementEvent&>(event).hint() != PropertyChangeHint)
        return;
    ElementBase* owner = static_cast<const PropertyElementEvent&>(event).getElement()->getParent();
    MainWindow* window = MainWindow::instancePtr();
    if (!owner || !window || owner != window->getCurrentFilterManager())
        return;
    // The cast holds because the owner was just found to be the window's current flow.
    const bool started = static_cast<FilterManagerElement*>(owner)->isStarted();
    _form->startStopButton->setChecked(started);
    // Start/stop is disabled while the current row is no flow, and step then stays disabled too.
    _form->stepButton->setEnabled(_form->startStopButton->isEnabled() && !started);
}

void FlowDock::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    expandSlides();
}

// Closing only hides the dock. Its models and connections stay, and showEvent expands the tree
// again when it comes back.
void FlowDock::closeEvent(QCloseEvent* event)
{
    hide();
    event->accept();
}

void FlowDock::on_addFilterMgrButton_clicked()
{
    Project& project = Project::instance();
    // Declared outside the try block so that the warning can quote the name reached so far.
    QString name = "Thread";
    try
    {
        if (FilterManagerElement* current = mainWindow().getCurrentFilterManager())
            name = makeUniqueName(current->getElementName(), project.getFilterManagers());
        FilterManagerElement* flow = nullptr;
        {
            // The inner block ends the undo macro before the new flow is selected. The colour is
            // fetched before the flow exists, so the new flow cannot influence the choice.
            UndoEngine::ScopedMacro macro(tr("Create filter manager '%1'").arg(name), true);
            const QColor color = ElementHelpers::findFilterManagerColor();
            flow = project.createFilterManager(name);
            flow->getProperty("Color").setIfChanged(color.name().toStdString());
        }
        notifySelectionChanged(flow, true);
    }
    catch (...)
    {
        warn(this, tr("Adding flow error"),
             tr("Unable to insert a new flow '%1': %2.")
                 .arg(name, CommandGuard::failureText(std::current_exception())));
    }
}

// Without a slide to copy from, the new one is called Slide and keeps its own defaults. Otherwise
// its name is derived from the pattern's and made unique among the slides.
void FlowDock::on_addSlideButton_clicked()
{
    Project& project = Project::instance();
    // The slide the new one is made like: the one selected, else the last.
    SlideElement* pattern = nullptr;
    SelectionSynchronizer* synchronizer = getCurrentSelection();
    ElementBase* one = synchronizer ? synchronizer->tryGetOneElement() : nullptr;
    if (one && one->is(SlideElement::Type))
        pattern = static_cast<SlideElement*>(one);
    else if (!project.getSlides().isEmpty())
        pattern = project.getSlides().last();
    QString name = "Slide";
    try
    {
        if (pattern)
            name = makeUniqueName(pattern->getElementName(), project.getSlides());
        UndoEngine::ScopedMacro macro(tr("Create slide '%1'").arg(name), true);
        SlideElement* slide = project.createSlide(name);
        if (pattern)
        {
            for (const char* property : {"width", "height", "StyleSheet"})
                slide->getProperty(property).setIfChanged(pattern->getProperty(property).get());
            // A pattern at index 2 puts the new slide at 3, directly after it.
            slide->setIndex(pattern->getIndex() + 1);
        }
        mainWindow().setEditingElement(slide);
    }
    catch (...)
    {
        warn(this, tr("Adding slide error"),
             tr("Unable to insert a new slide '%1': %2")
                 .arg(name, CommandGuard::failureText(std::current_exception())));
    }
}

// Gathers the elements first and destroys them in one call afterwards. Destroying them inside the
// loop would change the model while its rows are still being read.
void FlowDock::on_deleteButton_clicked()
{
    CommandGuard::run(this, "Removing items", QString(),
                      [this]
                      {
                          QList<ElementBase*> elements;
                          for (const QModelIndex& index :
                               _form->itemsView->selectionModel()->selectedRows())
                          {
                              if (ElementBase* element = _currentModel->elementFromIndex(index))
                                  elements.append(element);
                          }
                          ElementHelpers::destroyElements(elements);
                      });
}

// Qt toggles a checkable button before it emits clicked, so isChecked already tells the state the
// user wants: checked means start, unchecked means stop.
void FlowDock::on_startStopButton_clicked()
{
    CommandGuard::run(this, "Starting/Stopping flow", QString(),
                      [this]
                      {
                          FilterManagerElement* flow = currentFlowRow();
                          if (!flow)
                              return;
                          // Both leave a flow that already runs as it is wanted alone.
                          if (_form->startStopButton->isChecked())
                              flow->start();
                          else
                              flow->stop();
                          // Reads the state back from the flow instead of assuming that the
                          // command took effect.
                          _form->stepButton->setEnabled(!flow->isStarted());
                      });
}

// A step is requested by setting the flow's StepByStep property through a command setter. Without
// a flow on the current row nothing happens.
void FlowDock::on_stepButton_clicked()
{
    CommandGuard::run(this, "Processing one step about flow", QString(),
                      [this]
                      {
                          if (FilterManagerElement* flow = currentFlowRow())
                              CommandPropertySetter(flow->getProperty("StepByStep")).set();
                      });
}

} // namespace Bench
