// Offers the element tree to Qt item views. The rows are not a copy of the
// tree's shape: a tree of levels decides which rows exist, in which order and
// how they look, and the model keeps those rows in step with the project's
// element events by itself. It owns every level attached to it and accepts
// no drops. GUI thread only.
#pragma once

#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"

#include <QAbstractItemModel>
#include <QList>
#include <QMap>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVariant>

namespace Bench
{

class ElementBase;
class LevelBase;
class RootLevel;

class BENCH_CORE_API CustomModel : public QAbstractItemModel, public ElementObserver
{
    Q_OBJECT

public:
    // One row, or an element kept without a row while its level hides it.
    struct BENCH_CORE_API ElementItem
    {
        ElementItem(ElementBase* element, LevelBase* level, ElementItem* parent);
        // Deletes the children and hidden children.
        ~ElementItem();
        ElementItem(const ElementItem&) = delete;
        ElementItem& operator=(const ElementItem&) = delete;

        ElementBase* _element; // not owned; null for label rows and data rows
        LevelBase* _level;     // not owned
        ElementItem* _parent;  // null only for the root item
        bool _visible = true;
        QList<ElementItem*> _children;       // owned, row order
        QList<ElementItem*> _hiddenChildren; // owned; no rows and no children
    };

    // Sorts on role 256 when both rows have a value there, else on the shown text.
    class BENCH_CORE_API SortProxyModel : public QSortFilterProxyModel
    {
    public:
        SortProxyModel(QAbstractItemModel* source, QObject* parent);
        ~SortProxyModel() override;

    protected:
        bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

    private:
        QAbstractItemModel* _source; // not owned
    };

    // Rows appear once levels hang below the root level. A null root shows
    // the project.
    explicit CustomModel(ElementBase* root = nullptr);
    // Deletes the rows, then every level.
    ~CustomModel() override;

    ElementBase* getRootElement() const;
    // Rebuilds every row.
    void setRootElement(ElementBase* root);
    LevelBase* getRootLevel() const;

    ElementBase* elementFromIndex(const QModelIndex& index) const;
    LevelBase* levelFromIndex(const QModelIndex& index) const;
    // Column 0; invalid for an element without a row.
    QModelIndex indexFromElement(ElementBase* element) const;
    QModelIndex indexFromLevel(LevelBase* level) const;
    // Hidden elements count.
    bool hasElement(ElementBase* element) const;

    // Header values emit no change signal.
    void setHeaderData(int section, int role, const QVariant& value);
    void setHeaders(const QStringList& headers);
    QVariant getCustomData(ElementBase* element, int role) const;
    // Overrides the level's answer for that role in every column of the
    // element's row; an invalid value removes it.
    void setCustomData(ElementBase* element, const QVariant& value, int role);

    void reset();
    void resetChildren(ElementBase* element);
    // Rebuilds the rows under every row of the level's parent level (the
    // sibling levels' rows too).
    void resetLevel(LevelBase* level);
    void updateLevel(LevelBase* level);
    // Shows, hides or refreshes the element's row.
    void updateElement(ElementBase* element);

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The element's rename event moves the row; nothing is emitted here.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    // The first row's drag data only.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    void elementEvent(const ElementEvent& event) override;

    ElementItem* itemFromIndex(const QModelIndex& index) const;
    QModelIndex indexFromItem(ElementItem* item, int column) const;
    ElementItem* itemFromElement(ElementBase* element) const;
    ElementItem* firstAvailableItem(LevelBase* level) const;
    QList<ElementItem*> itemsFromLevel(LevelBase* level) const;
    void notifyItemChanged(ElementItem* item);

    void insertElement(ElementItem* parent, LevelBase* level, ElementBase* element);
    bool tryInsertElement(ElementBase* element);
    void removeItem(ElementItem* item);
    void removeElement(ElementBase* element);
    void setVisibleItem(ElementItem* item, bool visible);
    void unregisterChildren(ElementItem* item);
    void unregisterHiddenChildren(ElementItem* item);
    void resetChildren(ElementItem* item);

private:
    // Where a new row of that level goes among the parent's rows.
    int insertionRow(ElementItem* parent, LevelBase* level, const ElementBase* element) const;
    void repositionElement(ElementBase* element);
    void unregisterItems(QList<ElementItem*>& items);
    // A valid index of this model whose row still exists, else null.
    ElementItem* checkedItem(const QModelIndex& index) const;

    RootLevel* _rootLevel;  // owned
    ElementItem* _rootItem; // owned
    QMap<ElementBase*, ElementItem*> _items;
    QMap<int, QMap<int, QVariant>> _headerData;
    QMap<ElementBase*, QMap<int, QVariant>> _customData;
    ElementObserverHandler _projectHandler;
    // The element whose row is being removed, kept out of rebuilds meanwhile.
    ElementBase* _leaving = nullptr;
};

} // namespace Bench
