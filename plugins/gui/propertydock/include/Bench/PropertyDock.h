// The "Properties" dock: the properties of the single selected element (or
// of the edited project, group or slide when nothing is selected), one row
// each in the order of the element's property bag, with an editor fitting
// the property's class. An edit goes through the main window's property
// updater, so that it is one undo step and a refusal shows the engine's
// text; a change made elsewhere (a running flow, a script) shows when its
// event arrives. The row chosen is the main window's current property.
// Needs the main window. GUI thread only.
#pragma once

#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"
#include "Bench/SelectionableObject.h"

#include <QDockWidget>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace Bench
{

class ElementBase;
class PropertyEditor;
class PropertyElement;

class PropertyDock : public QDockWidget, public SelectionableObject, public ElementObserver
{
    Q_OBJECT

public:
    explicit PropertyDock(QWidget* parent = nullptr);
    ~PropertyDock() override;

    void onSelectionChanged(const QSet<ElementBase*>& elements) override;

    // The element whose properties are shown; null when none.
    ElementBase* getOwner() const { return _owner; }
    // The editor of a shown property; null when it has no row.
    PropertyEditor* getEditor(const PropertyElement* property) const;

public slots:
    // Spelled as the main window's signal, which it is connected to.
    void onEditingElementChanged(Bench::ElementBase* pPrevElement);

protected:
    void closeEvent(QCloseEvent* event) override;
    void elementEvent(const ElementEvent& event) override;

private:
    struct Row
    {
        PropertyElement* property;
        QTreeWidgetItem* item;  // owned by the view
        PropertyEditor* editor; // owned by the view
    };

    // again: rebuilds the rows of the same owner.
    void showProperties(ElementBase* owner, bool again = false);
    void addRow(PropertyElement* property);
    const Row* rowOf(const ElementBase* property) const;
    void commit(PropertyEditor& editor, const QString& text);
    void execute(PropertyEditor& editor);
    void onCurrentItemChanged(QTreeWidgetItem* current);

    ElementBase* _owner = nullptr;   // not owned
    ElementObserverHandler _handler; // the owner's events, its properties' too
    QTreeWidget* _view;              // child of the dock
    std::vector<Row> _rows;          // in the view's order
    bool _rebuilding = false;        // rows change: no current property is told
};

} // namespace Bench
