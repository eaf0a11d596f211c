// The plug-in table of the settings dialog: loading and unloading from the
// table's cells and from the label's links.
#include "Bench/SettingDialog.h"

#include "Bench/CustomModel.h"
#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"
#include "Bench/PluginElement.h"
#include "Bench/Project.h"
#include "Bench/ScopedErrorMessageBox.h"
#include "SettingDialogForm.h"

#include <Poco/Exception.h>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <exception>

namespace Bench
{

namespace
{

const char* const PluginErrorTitle = "Loading/unloading plugins error";

} // namespace

// Toggles a whole kind of plug-in. One unloaded member is enough to choose loading. With two of
// three loaded and the third found, a click loads the third; once all three are loaded, the next
// click unloads them.
void SettingDialog::on_lblLoadUnloadAll_linkActivated(const QString& link)
{
    unsigned kind = 0;
    if (link == "#WeftPlugin")
        kind = ElementType::FilterPlugin;
    else if (link == "#BenchPlugin")
        kind = ElementType::PanelPlugin;
    else
        return;

    QList<PluginElement*> plugins;
    bool anyUnloaded = false;
    for (PluginElement* plugin : Project::instance().getPlugins())
        if (plugin->is(kind))
        {
            plugins.append(plugin);
            anyUnloaded = anyUnloaded || !plugin->isLoaded();
        }
    if (anyUnloaded)
    {
        QList<PluginElement*> found;
        for (PluginElement* plugin : plugins)
            if (plugin->isFound())
                found.append(plugin);
        loadOrUnload(found, true);
    }
    else
        loadOrUnload(plugins, false);
}

// Brings each plug-in to the wanted state and skips those already there, so mixed lists work. A
// failure is recorded with its plug-in's description and the loop goes on to the next one.
void SettingDialog::loadOrUnload(const QList<PluginElement*>& plugins, bool load)
{
    ScopedErrorMessageBox errors(this, tr(PluginErrorTitle), QMessageBox::Warning);
    for (PluginElement* plugin : plugins)
    {
        if (plugin->isLoaded() == load)
            continue;
        const QString context = QString("Cannot ") + (load ? "load" : "unload") + " " +
                                ElementHelpers::whatIsIt(plugin, 0, ".");
        try
        {
            if (load)
                plugin->load();
            else
                plugin->unload();
        }
        catch (const Poco::Exception& exception)
        {
            // Poco::Exception derives from std::exception, so its handler has to come first or it
            // would never be reached.
            errors.pushException(exception, context);
        }
        catch (const std::exception& exception)
        {
            errors.pushException(exception, context);
        }
        catch (...)
        {
            errors.pushError(context, tr("Unknown error"));
        }
    }
}

bool SettingDialog::eventFilter(QObject* watched, QEvent* event)
{
    QTreeView* view = _ui->pluginsView;
    // A scroll area gets its mouse events on the viewport, and indexAt() and visualRect() below
    // use viewport coordinates too.
    if (watched != view->viewport() || (event->type() != QEvent::MouseButtonRelease &&
                                        event->type() != QEvent::MouseButtonDblClick))
        return QDialog::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return QDialog::eventFilter(watched, event);

    auto* proxy = static_cast<CustomModel::SortProxyModel*>(view->model());
    const QModelIndex index = view->indexAt(mouse->pos());
    // The view's rows are in sorted order, so the index is mapped back to _model before the
    // lookup. An element that isn't a plug-in gives null.
    auto* clicked =
        dynamic_cast<PluginElement*>(_model->elementFromIndex(proxy->mapToSource(index)));
    if (!index.isValid() || !clicked)
        return QDialog::eventFilter(watched, event);

    // A release counts just inside the check box of column 0, while a double click works in each
    // column of a plug-in's row.
    if (event->type() == QEvent::MouseButtonRelease)
    {
        if (index.column() != 0)
            return QDialog::eventFilter(watched, event);
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = view->visualRect(index);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect indicator =
            view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        if (!indicator.contains(mouse->pos()))
            return QDialog::eventFilter(watched, event);
    }

    // A hit in column 0 of a selected row acts on the selected plug-ins, otherwise on the clicked
    // one alone.
    QList<PluginElement*> plugins;
    if (index.column() == 0 && view->selectionModel()->isSelected(index))
    {
        for (const QModelIndex& row : view->selectionModel()->selectedRows(0))
            if (auto* plugin =
                    dynamic_cast<PluginElement*>(_model->elementFromIndex(proxy->mapToSource(row))))
                plugins.append(plugin);
    }
    else
        plugins.append(clicked);

    // Live sorting could move rows while plug-ins change state in the loop, so it is off meanwhile
    // and the earlier setting is put back.
    const bool dynamicSort = proxy->dynamicSortFilter();
    proxy->setDynamicSortFilter(false);
    // The clicked plug-in decides the direction: if it is unloaded, a selection of two unloaded
    // and one loaded gets two loads and one skip.
    loadOrUnload(plugins, !clicked->isLoaded());
    proxy->setDynamicSortFilter(dynamicSort);
    // True consumes the event, so the view doesn't react to the same click.
    return true;
}

} // namespace Bench
