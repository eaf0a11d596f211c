/*
 * Shows the properties of one element, the single selected one or else the element being edited,
 * as rows of a name and an editor. showProperties builds the rows and points the event handler at
 * the owner; from then on elementEvent keeps them in step as properties change, appear or go.
 * Edits travel the other way: an editor emits edited, commit hands a setter to the main window's
 * updater, and the editor is refreshed from the property. The rows and the tree must stay in the
 * same order, and _rebuilding is set while they change so that passing current items are not
 * reported.
 */
#include "Bench/PropertyDock.h"

#include "Bench/ElementEvents.h"
#include "Bench/MainWindow.h"
#include "Bench/PluginDockInstaller.h"
#include "Bench/PopupAsyncPropertyUpdater.h"
#include "Bench/PropertyEditor.h"
#include "Bench/PropertyEditorFactory.h"
#include "Bench/PropertyElement.h"
#include "Bench/PropertySetters.h"
#include "Bench/SelectionSynchronizer.h"

#include "Util/System/ExceptionText.h"
#include "Weft/Core/Weft.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <exception>
#include <string>

namespace Bench
{

namespace
{

// Call it from a catch block only: the reason is taken from the exception being handled at that
// moment.
void logFailure(const PropertyElement& property, const char* what)
{
    Weft::Core::Weft::logger().error(
        "[PropertyDock] " + std::string(what) + " '" + property.getElementName().toStdString() +
        "': " + Util::System::describeException(std::current_exception()));
}

} // namespace

PropertyDock::PropertyDock(QWidget* parent)
    : QDockWidget(parent), _handler(*this, nullptr), _view(new QTreeWidget)
{
    // The installer's own look-up: a missing window fails as it does,
    // before anything of the dock is used.
    PluginDockInstaller().getMainWindow();
    MainWindow& window = MainWindow::instance();

    setObjectName("PropertyDock");
    setWindowTitle(tr("Properties"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    _view->setObjectName("propertiesView");
    _view->setColumnCount(2);
    _view->setHeaderLabels({tr("Name"), tr("Value")});
    _view->setRootIsDecorated(false);
    _view->setSelectionMode(QAbstractItemView::SingleSelection);
    _view->setAlternatingRowColors(true);
    _view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    _view->header()->setStretchLastSection(true);
    setWidget(_view);

    connect(_view, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { onCurrentItemChanged(current); });
    connect(&window, &MainWindow::editingElementChanged, this,
            &PropertyDock::onEditingElementChanged);
    showProperties(window.getEditingElement());
}

PropertyDock::~PropertyDock()
{
    // Detached first, while the rows and the view still exist, so that no event of the owner
    // reaches a dock that is partly destroyed.
    _handler.setNotifier(nullptr);
}

void PropertyDock::onSelectionChanged(const QSet<ElementBase*>& elements)
{
    // Exactly one element is shown; with none or several selected the owner is null and the dock
    // is empty.
    showProperties(elements.size() == 1 ? *elements.begin() : nullptr);
}

void PropertyDock::onEditingElementChanged(ElementBase*)
{
    // The selection that follows refines it; alone it is the editing element.
    const SelectionSynchronizer* selection = getCurrentSelection();
    if (!selection || selection->getElements().isEmpty())
        showProperties(MainWindow::instance().getEditingElement());
}

PropertyEditor* PropertyDock::getEditor(const PropertyElement* property) const
{
    const Row* row = rowOf(property);
    return row ? row->editor : nullptr;
}

void PropertyDock::closeEvent(QCloseEvent* event)
{
    hide();
    event->accept();
}

void PropertyDock::elementEvent(const ElementEvent& event)
{
    ElementBase* element = event.getElement();
    switch (event.type())
    {
    case ChangeEventType:
        // Other kinds of change say nothing about a value, so the editors are left alone.
        if (static_cast<const ChangeElementEvent&>(event).hint() != PropertyChangeHint)
            break;
        if (const Row* row = rowOf(element))
        {
            // An editor that cannot show the new value is logged; the exception must not travel
            // back into the code that sent the event.
            try
            {
                row->editor->refresh();
            }
            catch (...)
            {
                logFailure(*row->property, "cannot show");
            }
        }
        break;
    case CreateEventType:
        // The owner's bag gained a property: its row goes to its place, the
        // others stay (a count may make many at once).
        if (element->is(PropertyElement::Type) && element->tryGetParent() == _owner &&
            !rowOf(element))
        {
            auto* property = static_cast<PropertyElement*>(element);
            if (property->isEnabled() && property->isVisible())
            {
                // Inserting a row can change the tree's current item; the flag keeps
                // onCurrentItemChanged from reporting it as a choice of the user.
                _rebuilding = true;
                addRow(property);
                _rebuilding = false;
            }
        }
        break;
    case EnabledEventType:
        // Its properties are attached again, without an event of their own.
        if (element == _owner)
            showProperties(_owner, true);
        break;
    case DestroyingEventType:
    case DestroyEventType:
        // The owner's own Destroying goes through its parent only.
        if (element == _owner)
            showProperties(nullptr);
        else if (const Row* row = rowOf(element))
        {
            _rebuilding = true;
            // The item is fetched before the erase, since row points into _rows and is invalid
            // afterwards. With the row gone first, a second event for the same property finds
            // nothing and the item is deleted once.
            QTreeWidgetItem* item = row->item;
            _rows.erase(_rows.begin() + (row - _rows.data()));
            delete item;
            _rebuilding = false;
        }
        break;
    case ResetEventType:
        if (element == _owner)
            showProperties(_owner, true);
        break;
    default:
        break;
    }
}

void PropertyDock::showProperties(ElementBase* owner, bool again)
{
    // The same owner is left as it is, because a rebuild replaces the editors and would lose text
    // being typed. The again flag forces one when the properties themselves have changed.
    if (owner == _owner && !again)
        return;
    _rebuilding = true;
    // The rows go before the view is cleared, so that none of them points at a deleted item.
    _rows.clear();
    _view->clear();
    _owner = owner;
    _handler.setNotifier(owner);
    if (owner)
    {
        for (PropertyElement* property : owner->getProperties())
        {
            if (property->isEnabled() && property->isVisible())
                addRow(property);
        }
    }
    _rebuilding = false;
}

void PropertyDock::addRow(PropertyElement* property)
{
    PropertyEditor* editor = nullptr;
    try
    {
        // Made without a parent, as setItemWidget below hands it to the view. The value is already
        // shown when make returns, before edited is connected, so this first display cannot be
        // committed as an edit.
        editor = PropertyEditorFactory::make(*property, nullptr);
    }
    catch (...)
    {
        logFailure(*property, "no editor for");
        // Only this property goes without a row; the others are still added.
        return;
    }
    // In the owner's order: after the rows of the properties before it.
    const QList<PropertyElement*> order = _owner->getProperties();
    // Walks back from the end past the rows of later properties. With the order A, B, C, D and
    // rows A, C, D, adding B (at = 1) steps over D (3) and C (2), stops at A (0) and gives index
    // 1.
    const int at = order.indexOf(property);
    auto index = _rows.size();
    while (index > 0 && order.indexOf(_rows[index - 1].property) > at)
        --index;
    auto* item = new QTreeWidgetItem(QStringList{property->getElementName()});
    _view->insertTopLevelItem(static_cast<int>(index), item);
    item->setToolTip(0, property->getElementName());
    // Possible only once the item is in the tree, because the view finds the cell through the
    // item's place.
    _view->setItemWidget(item, 1, editor);
    connect(editor, &PropertyEditor::edited, this,
            [this, editor](const QString& text) { commit(*editor, text); });
    connect(editor, &PropertyEditor::executeRequested, this, [this, editor] { execute(*editor); });
    // The same index as in the tree, which keeps both in one order.
    _rows.insert(_rows.begin() + static_cast<std::ptrdiff_t>(index), Row{property, item, editor});
}

const PropertyDock::Row* PropertyDock::rowOf(const ElementBase* property) const
{
    // The result points into _rows and holds only until a row is added or removed. The property is
    // compared by address and never read, so a stale pointer simply finds nothing.
    const auto row = std::find_if(_rows.begin(), _rows.end(),
                                  [property](const Row& r) { return r.property == property; });
    return row == _rows.end() ? nullptr : &*row;
}

void PropertyDock::commit(PropertyEditor& editor, const QString& text)
{
    PropertyElement* property = &editor.getProperty();
    const std::string value = text.toStdString();
    // A switch that is not saved ("open") is set like any other, without an
    // undo step. A refusal shows the engine's text in the updater's box.
    PopupAsyncPropertyUpdater* updater = MainWindow::instance().getPropertyUpdater();
    if (property->isSerializable())
        updater->safeUpdate(property->getParent(), AnyPropertySetter(*property, value));
    else
        updater->safeUpdate(property->getParent(), UnsavedPropertySetter(*property, value));
    // The change may have rebuilt the rows; a refused or unchanged value
    // shows the engine's again.
    const Row* row = rowOf(property);
    // The editor is compared by address before it is used: if the update rebuilt the rows, this
    // one may already be replaced.
    if (row && row->editor == &editor)
        editor.refresh();
}

void PropertyDock::execute(PropertyEditor& editor)
{
    PropertyElement& property = editor.getProperty();
    CommandPropertySetter setter(property);
    // A command has no value to show again, so no refresh follows as it does in commit.
    MainWindow::instance().getPropertyUpdater()->safeUpdate(property.getParent(), setter);
}

void PropertyDock::onCurrentItemChanged(QTreeWidgetItem* current)
{
    // While rows are being built or removed, the current item may have no entry in _rows yet, or
    // none any more.
    if (_rebuilding)
        return;
    const auto row = std::find_if(_rows.begin(), _rows.end(),
                                  [current](const Row& r) { return r.item == current; });
    // No current item, or one without a row, clears the main window's current property.
    MainWindow::instance().setCurrentProperty(row == _rows.end() ? nullptr : row->property);
}

} // namespace Bench
