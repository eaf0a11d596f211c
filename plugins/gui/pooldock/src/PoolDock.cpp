/*
 * Lists the block and panel types of a project in a filterable tree, from which they can be
 * dragged, and reports the chosen one to the rest of the application. The view reads a filter
 * proxy over a CustomModel, so an index from the view goes through elementAt before it names an
 * element. Typed text drives the proxy, a new current row drives the shared selection and the
 * version menu, and a new edited container adds or removes the two export rows. The constructor
 * needs its order: models, widgets, levels, then connections.
 */
#include "Bench/PoolDock.h"

#include "Bench/CustomModel.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterPanelFilterModel.h"
#include "Bench/MainWindow.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/PluginDockInstaller.h"
#include "Bench/PluginLevels.h"
#include "Bench/Project.h"
#include "Bench/SwitchVersionMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace Bench
{

struct PoolDock::Private
{
    CustomModel* model = nullptr;            // owned; owns the attached levels
    FilterPanelFilterModel* proxy = nullptr; // owned
    QTreeView* itemsView = nullptr;          // the widgets: children of the dock
    QLineEdit* filterEdit = nullptr;
    QToolButton* contextButton = nullptr;
    QWidget* header = nullptr;
    SwitchVersionMenu* switchVersionMenu = nullptr;
    // Owned while detached from the model, which is while no group is edited.
    MimeDataLevel* exportInput = nullptr;
    MimeDataLevel* exportOutput = nullptr;
};

namespace
{

QString tr(const char* text)
{
    return QCoreApplication::translate("PoolDock", text);
}

MimeDataLevel* fixedLevel(const char* label, const char* icon, const QString& mimeType)
{
    // The data is empty, so these rows differ by label, icon and MIME type alone. The new level
    // has no model yet: the caller attaches it or keeps the pointer.
    auto* level = new MimeDataLevel(tr(label), mimeType, QByteArray());
    level->setDataRole(Qt::DecorationRole, QIcon(icon));
    return level;
}

bool isAttached(const LevelBase* level)
{
    return level->getModel() != nullptr;
}

// Some platforms also make the popup's window the active one, which takes
// the focus a second time, for another reason.
bool focusWentToPopup(const QFocusEvent& event)
{
    // Null while no window of the application is active, hence the check before windowType().
    const QWidget* active = QApplication::activeWindow();
    return event.reason() == Qt::PopupFocusReason || QApplication::activePopupWidget() ||
           (active && active->windowType() == Qt::Popup);
}

} // namespace

PoolDock::PoolDock(QWidget* parent) : QDockWidget(parent), _d(std::make_unique<Private>())
{
    // The installer's own look-up: a missing window fails as it does,
    // before anything of the dock exists.
    PluginDockInstaller().getMainWindow();
    _d->model = new CustomModel(&Project::instance());
    _d->proxy = new FilterPanelFilterModel(_d->model);
    buildForm();
    buildLevels();

    connect(_d->filterEdit, &QLineEdit::textEdited, this, &PoolDock::onFilterEditTextEdited);
    connect(_d->itemsView, &QWidget::customContextMenuRequested, this,
            &PoolDock::onItemsViewCustomContextMenuRequested);
    connect(_d->switchVersionMenu, &SwitchVersionMenu::versionSwitched, this,
            &PoolDock::updateSwitchVersionMenu);
    // The selection model comes from the setModel() call in buildForm. Another setModel() on the
    // view would create a new one and leave this connection on the old.
    connect(_d->itemsView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &PoolDock::onItemSelectionChanged);
    connect(&MainWindow::instance(), &MainWindow::currentFilterContainerChanged, this,
            &PoolDock::onCurrentFilterContainerChanged);
    // The signal reports later changes only, so the container that is current now is fetched by
    // hand. The slot ignores its argument and asks the main window.
    onCurrentFilterContainerChanged(nullptr);
}

PoolDock::~PoolDock()
{
    // The view is a child widget and outlives this body, so it lets go of the proxy first; the
    // proxy then goes before the model it reads.
    _d->itemsView->setModel(nullptr);
    delete _d->proxy;
    delete _d->model;
    for (MimeDataLevel* level : {_d->exportInput, _d->exportOutput})
    {
        if (!isAttached(level))
            delete level;
    }
}

void PoolDock::buildForm()
{
    setObjectName("PoolDock");
    setWindowTitle(tr("Pool"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setFocusPolicy(Qt::WheelFocus);

    Private& d = *_d;
    auto* contents = new QWidget(this);
    d.header = new QWidget(contents);
    d.header->setProperty("QssDockHeader", true);
    d.filterEdit = new QLineEdit(d.header);
    d.filterEdit->setObjectName("filterEdit");
    d.filterEdit->setPlaceholderText(tr("Filter..."));
    d.filterEdit->setToolTip(tr("Filter blocks/items by name or keyword"));
    d.filterEdit->setClearButtonEnabled(true);

    // QMenu::addMenu takes no ownership, so the dock is the parent that frees this menu.
    d.switchVersionMenu = new SwitchVersionMenu(this);
    d.switchVersionMenu->setCountVisible(true);
    d.contextButton = new QToolButton(d.header);
    auto* contextMenu = new QMenu(d.contextButton);
    contextMenu->addMenu(d.switchVersionMenu);
    d.contextButton->setMenu(contextMenu);
    d.contextButton->setPopupMode(QToolButton::InstantPopup);
    d.contextButton->setIcon(QIcon(":/Bench/ContextMenu"));
    d.contextButton->setIconSize(QSize(16, 16));
    d.contextButton->setToolTip(tr("Context menu for selected plugin/factory"));
    d.contextButton->setProperty("QssSquareButton", 20);
    d.contextButton->setEnabled(false);

    auto* headerLayout = new QHBoxLayout(d.header);
    headerLayout->setContentsMargins(2, 2, 2, 2);
    headerLayout->setSpacing(2);
    headerLayout->addWidget(d.filterEdit, 1);
    headerLayout->addWidget(d.contextButton);

    d.itemsView = new QTreeView(contents);
    d.itemsView->setObjectName("itemsView");
    d.itemsView->setModel(d.proxy);
    // The view refuses the focus, so a click in the tree can give it to the dock itself. That is
    // why the dock's own focusOutEvent sees the loss.
    d.itemsView->setFocusPolicy(Qt::NoFocus);
    d.itemsView->setContextMenuPolicy(Qt::CustomContextMenu);
    d.itemsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d.itemsView->setTabKeyNavigation(true);
    d.itemsView->setDragEnabled(true);
    d.itemsView->setDragDropMode(QAbstractItemView::DragOnly);
    d.itemsView->setIndentation(10);
    d.itemsView->setHeaderHidden(true);

    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d.header);
    layout->addWidget(d.itemsView);
    setWidget(contents);
}

void PoolDock::buildLevels()
{
    CustomModel* model = _d->model;
    auto* blocks = new FilterPluginLevel;
    blocks->addLevel(new FilterFactoryLevel);
    blocks->setModel(model);
    auto* panels = new PanelPluginLevel;
    panels->addLevel(new PanelFactoryLevel);
    panels->setModel(model);
    fixedLevel("Group", ":/Bench/FilterGroup", MimeDataHelper::MimeType::groupFactory)
        ->setModel(model);
    fixedLevel("Custom sensor flow", ":/Bench/FilterGroup",
               MimeDataHelper::MimeType::embeddableGroupFactory)
        ->setModel(model);
    _d->exportInput = fixedLevel("Export input pin", ":/Bench/InputPin",
                                 MimeDataHelper::MimeType::exportInputFactory);
    _d->exportOutput = fixedLevel("Export output pin", ":/Bench/OutputPin",
                                  MimeDataHelper::MimeType::exportOutputFactory);
}

// Null for an invalid index and also for a row without an element, such as "Group". Callers must
// handle both.
ElementBase* PoolDock::elementAt(const QModelIndex& proxyIndex) const
{
    return proxyIndex.isValid() ? _d->model->elementFromIndex(_d->proxy->mapToSource(proxyIndex))
                                : nullptr;
}

// The dock sends its selection out but does not follow one made elsewhere: the tree keeps its
// current row.
void PoolDock::onSelectionChanged(const QSet<ElementBase*>&) {}

void PoolDock::onFilterEditTextEdited(const QString& text)
{
    if (text.isEmpty())
    {
        // An empty text passes all rows again and leaves the expansion of the tree as it is.
        _d->proxy->setFilterWildcard("*");
        return;
    }
    _d->proxy->setFilterWildcard(text);
    // Matches mostly sit below a plug-in row and would stay hidden in a collapsed one. This runs
    // after the filter is set, so rows that it brings back are expanded too.
    _d->itemsView->expandAll();
}

void PoolDock::onCurrentFilterContainerChanged(FilterGroupElementBase*)
{
    FilterGroupElementBase* container = MainWindow::instance().getCurrentFilterContainer();
    const bool inGroup = container && container->is(FilterGroupElement::Type);
    // Each branch tests the present state, so going from one group into another changes nothing
    // and a repeated signal adds no second row.
    for (MimeDataLevel* level : {_d->exportInput, _d->exportOutput})
    {
        if (inGroup && !isAttached(level))
            level->setModel(_d->model);
        else if (!inGroup && isAttached(level))
            level->setParent(static_cast<LevelBase*>(nullptr));
    }
}

void PoolDock::onItemSelectionChanged(const QModelIndex& index, const QModelIndex&)
{
    ElementBase* element = elementAt(index);
    // Without an element the shared selection stays as it was, while the button below is disabled.
    // After a plug-in row and then "Group", the plug-in is still the shared selection.
    if (element)
        notifySelectionChanged(element, false);
    // The context comes before the update, which reads the instances and versions of that context.
    _d->switchVersionMenu->setContext(element);
    _d->contextButton->setEnabled(element != nullptr);
    updateSwitchVersionMenu();
}

namespace
{

// Enabled, with instance counts, only where there is something to switch.
void refresh(SwitchVersionMenu& menu)
{
    const bool useful = !menu.getInstances().isEmpty() && menu.hasOtherVersions();
    menu.setEnabled(useful);
    menu.setCountVisible(useful);
}

} // namespace

void PoolDock::updateSwitchVersionMenu()
{
    refresh(*_d->switchVersionMenu);
}

void PoolDock::onItemsViewCustomContextMenuRequested(const QPoint& pos)
{
    QTreeView* view = _d->itemsView;
    ElementBase* element = elementAt(view->indexAt(pos));
    if (!element)
        return;
    QMenu popup(view);
    // Made for the row under the pointer, not for the current one, and freed with the popup on
    // return.
    auto* menu = new SwitchVersionMenu(&popup);
    menu->setContext(element);
    refresh(*menu);
    // A switch made here changes the block counts, so the button's menu has to be refreshed as
    // well.
    connect(menu, &SwitchVersionMenu::versionSwitched, this, &PoolDock::updateSwitchVersionMenu);
    popup.addMenu(menu);
    popup.exec(view->viewport()->mapToGlobal(pos));
}

void PoolDock::focusOutEvent(QFocusEvent* event)
{
    QDockWidget::focusOutEvent(event);
    // clear() also resets the current index. That emits currentRowChanged with an invalid index,
    // so onItemSelectionChanged empties the menu's context and disables the button.
    if (!focusWentToPopup(*event))
        _d->itemsView->selectionModel()->clear();
}

void PoolDock::closeEvent(QCloseEvent* event)
{
    hide();
    event->accept();
}

} // namespace Bench
