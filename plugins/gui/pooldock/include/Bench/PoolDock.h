// The "Pool" dock: a filterable tree of what the user can drop into a flow
// or a slide (the loaded block and panel plug-ins with their types, a new
// group, a new custom sensor flow and, inside a group, new exported pins).
// Rows are dragged onto the editors; a selected row becomes the
// application's selection, and a tool button offers the switch-version menu
// of the selected plug-in or type. Needs the main window. GUI thread only.
#pragma once

#include "Bench/SelectionableObject.h"

#include <QDockWidget>
#include <QModelIndex>

#include <memory>

namespace Bench
{

class FilterGroupElementBase;

class PoolDock : public QDockWidget, public SelectionableObject
{
    Q_OBJECT

public:
    explicit PoolDock(QWidget* parent = nullptr);
    ~PoolDock() override;

    // The dock reports its selection but ignores the others'.
    void onSelectionChanged(const QSet<ElementBase*>& elements) override;

public slots:
    void onFilterEditTextEdited(const QString& text);
    // Spelled as the main window's signal, which it is connected to.
    void onCurrentFilterContainerChanged(Bench::FilterGroupElementBase* pPreviousElement);
    void onItemsViewCustomContextMenuRequested(const QPoint& pos);
    void onItemSelectionChanged(const QModelIndex& index, const QModelIndex& previous);
    void updateSwitchVersionMenu();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Private;

    void buildForm();
    void buildLevels();
    ElementBase* elementAt(const QModelIndex& proxyIndex) const;

    std::unique_ptr<Private> _d;
};

} // namespace Bench
