/*
 * Presents project elements to Qt item views as a tree of items. A parallel tree of levels decides
 * which elements appear below which item, in what order and with what data. resetChildren builds
 * items from the levels; afterwards element events insert, remove, hide or move single rows.
 * _items finds the item of an element, hidden items included, and must be kept in step with the
 * item lists. An index holds the parent item as its internal pointer, so visible rows change only
 * between Qt's matching begin and end calls.
 */
#include "Bench/CustomModel.h"

#include "Bench/ElementBase.h"
#include "Bench/ElementEvents.h"
#include "Bench/LevelBase.h"
#include "Bench/Project.h"

#include <QDate>
#include <QDateTime>
#include <QMimeData>
#include <QTime>

#include <algorithm>

namespace Bench
{

// The item points to its element, level and parent without owning them; it owns only its child
// items.
CustomModel::ElementItem::ElementItem(ElementBase* element, LevelBase* level, ElementItem* parent)
    : _element(element), _level(level), _parent(parent)
{
}

// Deletes the subtree but leaves _items alone, so code that drops items from a living model has to
// unregister them first.
CustomModel::ElementItem::~ElementItem()
{
    qDeleteAll(_children);
    qDeleteAll(_hiddenChildren);
}

// A null root stands for the project itself. Members are initialised in declaration order, and
// _rootItem uses _rootLevel, so the level must be declared before it.
CustomModel::CustomModel(ElementBase* root)
    : _rootLevel(new RootLevel),
      _rootItem(new ElementItem(root ? root : &Project::instance(), _rootLevel, nullptr)),
      _projectHandler(*this, &Project::instance())
{
    _rootLevel->setModel(this);
}

CustomModel::~CustomModel()
{
    // Detached first, so that no element event reaches items that are being deleted.
    _projectHandler.setNotifier(nullptr);
    delete _rootItem;
    delete _rootLevel;
}

ElementBase* CustomModel::getRootElement() const
{
    return _rootItem->_element;
}

void CustomModel::setRootElement(ElementBase* root)
{
    if (root == _rootItem->_element)
        return;
    // The root item is kept and only its element changes; the rows below still belong to the old
    // element until reset rebuilds them.
    _rootItem->_element = root;
    reset();
}

LevelBase* CustomModel::getRootLevel() const
{
    return _rootLevel;
}

// Look-ups

CustomModel::ElementItem* CustomModel::checkedItem(const QModelIndex& index) const
{
    // An index of another model, such as the sorting proxy, is turned down because its internal
    // pointer is no ElementItem.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    auto* parent = static_cast<ElementItem*>(index.internalPointer());
    if (!parent || index.row() >= parent->_children.size())
        return nullptr;
    return parent->_children.at(index.row());
}

CustomModel::ElementItem* CustomModel::itemFromIndex(const QModelIndex& index) const
{
    // Anything checkedItem rejects becomes the root item. Callers that must not mistake a rejected
    // index for the root call checkedItem themselves, as index and rowCount do.
    ElementItem* item = checkedItem(index);
    return item ? item : _rootItem;
}

QModelIndex CustomModel::indexFromItem(ElementItem* item, int column) const
{
    // The root and hidden items have no index. Since Qt reads an invalid index as the root, a
    // hidden item must not be announced as a parent.
    if (!item || item == _rootItem || !item->_visible)
        return QModelIndex();
    // The pointer is the parent, not the item: the third child of A in column 1 becomes row 2,
    // column 1, pointer A.
    return createIndex(item->_parent->_children.indexOf(item), column, item->_parent);
}

// Also finds hidden items. The root item is not entered in _items, so an element held only by it
// yields null.
CustomModel::ElementItem* CustomModel::itemFromElement(ElementBase* element) const
{
    return element ? _items.value(element, nullptr) : nullptr;
}

ElementBase* CustomModel::elementFromIndex(const QModelIndex& index) const
{
    return itemFromIndex(index)->_element;
}

LevelBase* CustomModel::levelFromIndex(const QModelIndex& index) const
{
    return itemFromIndex(index)->_level;
}

QModelIndex CustomModel::indexFromElement(ElementBase* element) const
{
    return indexFromItem(itemFromElement(element), 0);
}

QModelIndex CustomModel::indexFromLevel(LevelBase* level) const
{
    return indexFromItem(firstAvailableItem(level), 0);
}

bool CustomModel::hasElement(ElementBase* element) const
{
    return _items.contains(element);
}

CustomModel::ElementItem* CustomModel::firstAvailableItem(LevelBase* level) const
{
    // Collects the path from below the root level down to the wanted level, then follows it by
    // taking the first visible child of each level on the way. Later siblings are not tried.
    QList<LevelBase*> chain;
    for (LevelBase* l = level; l && l != _rootLevel; l = l->getParent())
        chain.prepend(l);
    ElementItem* item = _rootItem;
    for (LevelBase* step : qAsConst(chain))
    {
        const auto found =
            std::find_if(item->_children.cbegin(), item->_children.cend(),
                         [step](const ElementItem* child) { return child->_level == step; });
        if (found == item->_children.cend())
            return nullptr;
        item = *found;
    }
    // With an empty path the item is still the root, which is right for the root level but not for
    // a null level.
    return item->_level == level ? item : nullptr;
}

QList<CustomModel::ElementItem*> CustomModel::itemsFromLevel(LevelBase* level) const
{
    if (level == _rootLevel)
        return {_rootItem};
    QList<ElementItem*> found;
    // Works from a stack, so the result is not in row order, and hidden items are not visited.
    QList<ElementItem*> stack{_rootItem};
    while (!stack.isEmpty())
    {
        ElementItem* item = stack.takeLast();
        for (ElementItem* child : qAsConst(item->_children))
        {
            // The search does not go below a match. No item in the result therefore lies inside
            // another, and resetLevel can rebuild them one after the other without freeing one it
            // has yet to reach.
            if (child->_level == level)
                found.append(child);
            else
                stack.append(child);
        }
    }
    return found;
}

// Data set by the model's user

void CustomModel::setHeaderData(int section, int role, const QVariant& value)
{
    _headerData[section][role] = value;
}

void CustomModel::setHeaders(const QStringList& headers)
{
    for (int i = 0; i < headers.size(); ++i)
        setHeaderData(i, Qt::DisplayRole, headers.at(i));
}

QVariant CustomModel::getCustomData(ElementBase* element, int role) const
{
    // An unset element or role gives an invalid variant, which data takes as a sign to ask the
    // level.
    return _customData.value(element).value(role);
}

void CustomModel::setCustomData(ElementBase* element, const QVariant& value, int role)
{
    // An invalid value removes the role, and the element's entry goes with its last role.
    if (value.isValid())
        _customData[element][role] = value;
    else
    {
        auto entry = _customData.find(element);
        if (entry != _customData.end())
        {
            entry->remove(role);
            if (entry->isEmpty())
                _customData.erase(entry);
        }
    }
    updateElement(element);
}

// Rebuilding and refreshing

void CustomModel::reset()
{
    beginResetModel();
    // resetChildren announces its rows one by one, but during a model reset views should hear only
    // of the reset. The earlier blocking state is restored, so a caller's own blocking survives.
    const bool blocked = blockSignals(true);
    resetChildren(_rootItem);
    blockSignals(blocked);
    endResetModel();
}

void CustomModel::resetChildren(ElementBase* element)
{
    if (ElementItem* item = itemFromElement(element))
        resetChildren(item);
}

void CustomModel::resetLevel(LevelBase* level)
{
    if (level == _rootLevel || !level->getParent())
    {
        reset();
        return;
    }
    // The rows of a level hang below the items of its parent level, so those items are rebuilt,
    // along with the rows of sibling levels.
    for (ElementItem* item : itemsFromLevel(level->getParent()))
        resetChildren(item);
}

void CustomModel::updateLevel(LevelBase* level)
{
    for (ElementItem* item : itemsFromLevel(level))
    {
        const QModelIndex index = indexFromItem(item, 0);
        emit dataChanged(index, index);
    }
}

void CustomModel::notifyItemChanged(ElementItem* item)
{
    const QModelIndex first = indexFromItem(item, 0);
    if (!first.isValid())
        return;
    // Three columns give a last column of 2; a level reporting none still refreshes column 0.
    const int last = std::max(item->_level->getColumnCount(), 1) - 1;
    emit dataChanged(first, first.siblingAtColumn(last));
}

void CustomModel::updateElement(ElementBase* element)
{
    ElementItem* item = itemFromElement(element);
    if (!item)
        return;
    // Compares the present state with what the level now says: the row is hidden, refreshed or
    // shown, and an item that stays hidden needs nothing.
    const bool hidden = item->_level->hiddingChild(element);
    if (item->_visible && hidden)
        setVisibleItem(item, false);
    else if (item->_visible)
        notifyItemChanged(item);
    else if (!hidden)
        setVisibleItem(item, true);
}

// Works from the bottom up and takes each element out of _items before its item is freed. It
// announces nothing, so visible rows need the caller's beginRemoveRows and endRemoveRows around
// it.
void CustomModel::unregisterItems(QList<ElementItem*>& items)
{
    for (ElementItem* child : qAsConst(items))
    {
        if (child->_element)
            _items.remove(child->_element);
        unregisterChildren(child);
        unregisterHiddenChildren(child);
        delete child;
    }
    items.clear();
}

void CustomModel::unregisterChildren(ElementItem* item)
{
    unregisterItems(item->_children);
}

void CustomModel::unregisterHiddenChildren(ElementItem* item)
{
    unregisterItems(item->_hiddenChildren);
}

void CustomModel::resetChildren(ElementItem* item)
{
    // Qt does not accept an empty row range, hence the test. Hidden children are unknown to views
    // and go without notice.
    if (!item->_children.isEmpty())
    {
        beginRemoveRows(indexFromItem(item, 0), 0, item->_children.size() - 1);
        unregisterChildren(item);
        endRemoveRows();
    }
    unregisterHiddenChildren(item);

    // A stack replaces recursion: each parent has its rows inserted before its children are
    // handled, so parent indexes are valid by then.
    QList<ElementItem*> stack{item};
    while (!stack.isEmpty())
    {
        ElementItem* parent = stack.takeLast();
        const QModelIndex parentIndex = indexFromItem(parent, 0);
        // Levels are handled in turn, so the rows of one level form an unbroken run; insertionRow
        // and repositionElement search within that run.
        for (LevelBase* level : parent->_level->getLevels())
        {
            const bool hasLevels = !level->getLevels().isEmpty();
            if (level->isUnique())
            {
                // A unique level contributes exactly one row, made from its own root element. That
                // element may be null, in which case it gets no entry in _items.
                auto* child = new ElementItem(level->getRootElement(), level, parent);
                if (child->_element)
                    _items.insert(child->_element, child);
                const int row = parent->_children.size();
                beginInsertRows(parentIndex, row, row);
                parent->_children.append(child);
                endInsertRows();
                if (hasLevels)
                    stack.append(child);
                continue;
            }
            QList<ElementBase*> shown;
            for (ElementBase* element : level->getElements(parent->_element))
            {
                // Passes over the element being removed, those that already have an item and those
                // the level refuses.
                if (element == _leaving || _items.contains(element) || !level->acceptChild(element))
                    continue;
                // Hidden elements enter _items at once, which stops duplicates. Shown ones enter
                // only after sorting, so the list itself is searched for them.
                if (level->hiddingChild(element))
                {
                    auto* hidden = new ElementItem(element, level, parent);
                    hidden->_visible = false;
                    parent->_hiddenChildren.append(hidden);
                    _items.insert(element, hidden);
                }
                else if (!shown.contains(element))
                    shown.append(element);
            }
            if (shown.isEmpty())
                continue;
            std::sort(shown.begin(), shown.end(),
                      [level](const ElementBase* a, const ElementBase* b)
                      { return level->lessThan(a, b, 0); });
            const int first = parent->_children.size();
            // One announcement covers the whole run: three elements after two existing rows are
            // announced as rows 2 to 4.
            beginInsertRows(parentIndex, first, first + shown.size() - 1);
            for (ElementBase* element : qAsConst(shown))
            {
                auto* child = new ElementItem(element, level, parent);
                parent->_children.append(child);
                _items.insert(element, child);
                if (hasLevels)
                    stack.append(child);
            }
            endInsertRows();
        }
    }
}

// Changing rows one by one

int CustomModel::insertionRow(ElementItem* parent, LevelBase* level,
                              const ElementBase* element) const
{
    const QList<ElementItem*>& children = parent->_children;
    const auto sameLevel = [level](const ElementItem* child) { return child->_level == level; };
    const auto begin = std::find_if(children.cbegin(), children.cend(), sameLevel);
    // A level without any row yet starts behind all existing rows.
    if (begin == children.cend())
        return children.size();
    const auto end = std::find_if_not(begin, children.cend(), sameLevel);
    // Relies on the run being sorted by the same lessThan. With rows a1, a2, b1, b3 and a new b2
    // of the second level, the run starts at 2 and the result is 3. An equal element goes after
    // those already there.
    const auto row = std::upper_bound(begin, end, element,
                                      [level](const ElementBase* e, const ElementItem* child)
                                      { return level->lessThan(e, child->_element, 0); });
    return static_cast<int>(row - children.cbegin());
}

void CustomModel::insertElement(ElementItem* parent, LevelBase* level, ElementBase* element)
{
    // A hidden item keeps no children; setVisibleItem builds them from the levels when it is shown
    // again.
    if (!parent->_visible)
        return;
    auto* item = new ElementItem(element, level, parent);
    if (level->hiddingChild(element))
    {
        item->_visible = false;
        parent->_hiddenChildren.append(item);
        _items.insert(element, item);
        return;
    }
    const int row = insertionRow(parent, level, element);
    beginInsertRows(indexFromItem(parent, 0), row, row);
    parent->_children.insert(row, item);
    // Registered before endInsertRows, because views query the model as soon as the insertion is
    // announced.
    _items.insert(element, item);
    endInsertRows();
}

// Tries the item of the element's parent first, then searches the level tree. True means that a
// place was found; below a hidden parent the element still gets no item for now.
bool CustomModel::tryInsertElement(ElementBase* element)
{
    if (!element || _items.contains(element))
        return false;
    if (ElementItem* host = itemFromElement(element->tryGetParent()))
    {
        for (LevelBase* level : host->_level->getLevels())
        {
            // A level with a root element is tied to that element and takes no others here.
            if (!level->getRootElement() && level->acceptChild(element))
            {
                insertElement(host, level, element);
                return true;
            }
        }
    }

    // The first level of the level tree that takes the element...
    LevelBase* accepting = nullptr;
    // Walks the level tree depth first by putting sublevels in front of the rest: with A and B
    // waiting and A1 below A, the order is A, A1, B.
    QList<LevelBase*> levels{_rootLevel};
    while (!levels.isEmpty() && !accepting)
    {
        LevelBase* level = levels.takeFirst();
        if (level != _rootLevel && level->acceptChild(element))
            accepting = level;
        else
            levels = level->getLevels() + levels;
    }
    if (!accepting)
        return false;

    // ...and the first item whose rows include that level's.
    ElementItem* host = nullptr;
    QList<ElementItem*> items{_rootItem};
    while (!items.isEmpty() && !host)
    {
        ElementItem* item = items.takeFirst();
        if (item->_level->getLevels().contains(accepting))
            host = item;
        else
            items = item->_children + item->_hiddenChildren + items;
    }
    // A host with an element must be the new element's parent; a host without one, a mere grouping
    // row, accepts it regardless.
    if (!host || (host->_element && host->_element != element->tryGetParent()))
        return false;
    insertElement(host, accepting, element);
    return true;
}

void CustomModel::removeItem(ElementItem* item)
{
    ElementItem* parent = item->_parent;
    // A hidden item has no row to announce and no children to unregister.
    if (!item->_visible)
    {
        parent->_hiddenChildren.removeOne(item);
        if (item->_element)
            _items.remove(item->_element);
        delete item;
        return;
    }
    const int row = parent->_children.indexOf(item);
    beginRemoveRows(indexFromItem(parent, 0), row, row);
    // The subtree is unregistered while the removal is open, so no entry in _items outlives its
    // item.
    unregisterChildren(item);
    unregisterHiddenChildren(item);
    if (item->_element)
        _items.remove(item->_element);
    parent->_children.removeAt(row);
    // Saved because the item is deleted before the level is looked at below.
    LevelBase* level = item->_level;
    ElementBase* element = item->_element;
    delete item;
    endRemoveRows();
    // A level made for that very element goes with it. Its parent level
    // rebuilds its rows, so this comes after the removal is announced, and
    // the element, still listed by its container while it is being
    // destroyed, must not come back in that rebuild.
    if (level->getRootElement() && level->getParent())
    {
        _leaving = element;
        level->getParent()->removeLevel(level);
        _leaving = nullptr;
        delete level;
    }
}

void CustomModel::removeElement(ElementBase* element)
{
    if (ElementItem* item = itemFromElement(element))
        removeItem(item);
}

void CustomModel::setVisibleItem(ElementItem* item, bool visible)
{
    if (item->_visible == visible)
        return;
    ElementItem* parent = item->_parent;
    const QModelIndex parentIndex = indexFromItem(parent, 0);
    if (visible)
    {
        // Determined while the item is still outside the visible list, so it is not compared with
        // itself.
        const int row = insertionRow(parent, item->_level, item->_element);
        beginInsertRows(parentIndex, row, row);
        parent->_hiddenChildren.removeOne(item);
        parent->_children.insert(row, item);
        item->_visible = true;
        endInsertRows();
        // Has to wait until the item is visible and its own insertion is finished; before that it
        // has no index under which its children could be announced.
        resetChildren(item);
        return;
    }
    const int row = parent->_children.indexOf(item);
    beginRemoveRows(parentIndex, row, row);
    parent->_children.removeAt(row);
    parent->_hiddenChildren.append(item);
    item->_visible = false;
    // Items below a hidden one are discarded rather than kept, and showing it later rebuilds them.
    unregisterChildren(item);
    unregisterHiddenChildren(item);
    endRemoveRows();
}

void CustomModel::repositionElement(ElementBase* element)
{
    ElementItem* item = itemFromElement(element);
    // Hidden items have no row to move, and the single row of a level with a root element has
    // nothing to be sorted against.
    if (!item || !item->_visible || item->_level->getRootElement())
        return;
    ElementItem* parent = item->_parent;
    LevelBase* level = item->_level;
    QList<ElementItem*>& children = parent->_children;
    const int from = children.indexOf(item);
    const auto sameLevel = [level](const ElementItem* child) { return child->_level == level; };
    const auto begin = std::find_if(children.cbegin(), children.cend(), sameLevel);
    const auto end = std::find_if_not(begin, children.cend(), sameLevel);
    // The search runs on a copy without the moved item, whose changed name or index may have
    // broken the order that a binary search needs.
    QList<ElementItem*> run(begin, end);
    run.removeOne(item);
    const auto place = std::lower_bound(run.cbegin(), run.cend(), item,
                                        [level](const ElementItem* c, const ElementItem* moved) {
                                            return level->lessThan(c->_element, moved->_element, 0);
                                        });
    // With a, b, c, d in rows 2 to 5 and b renamed to e, the copy is a, c, d, the place is 3 and
    // the target row is 5.
    const int to =
        static_cast<int>(begin - children.cbegin()) + static_cast<int>(place - run.cbegin());
    // The place is the same, but the displayed text may have changed, so the row is refreshed.
    if (to == from)
    {
        notifyItemChanged(item);
        return;
    }
    const QModelIndex parentIndex = indexFromItem(parent, 0);
    // Qt wants the row in front of which the item lands, counted before the move. Going down from
    // 3 to 5 therefore passes 6, while a move up passes the target itself.
    beginMoveRows(parentIndex, from, from, parentIndex, from < to ? to + 1 : to);
    children.move(from, to);
    endMoveRows();
}

// Item-view protocol

QModelIndex CustomModel::index(int row, int column, const QModelIndex& parent) const
{
    // Without this test a parent index that is no longer valid would be taken for the root and
    // deliver its rows.
    if (parent.isValid() && !checkedItem(parent))
        return QModelIndex();
    ElementItem* item = itemFromIndex(parent);
    // The column limit comes from the child's own level, so rows below one parent may differ in
    // width.
    if (row < 0 || row >= item->_children.size() || column < 0 ||
        column >= item->_children.at(row)->_level->getColumnCount())
        return QModelIndex();
    return createIndex(row, column, item);
}

QModelIndex CustomModel::parent(const QModelIndex& index) const
{
    ElementItem* item = checkedItem(index);
    // Top-level rows report no parent, since the root item itself is never shown as a row.
    if (!item || item->_parent == _rootItem)
        return QModelIndex();
    return indexFromItem(item->_parent, 0);
}

int CustomModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && !checkedItem(parent))
        return 0;
    return itemFromIndex(parent)->_children.size();
}

int CustomModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() && !checkedItem(parent))
        return 1;
    // The widest child level decides: levels with 2 and 4 columns give 4, and a parent without
    // rows still reports 1.
    int count = 1;
    for (const ElementItem* child : qAsConst(itemFromIndex(parent)->_children))
        count = std::max(count, child->_level->getColumnCount());
    return count;
}

QVariant CustomModel::data(const QModelIndex& index, int role) const
{
    ElementItem* item = checkedItem(index);
    if (!item)
        return QVariant();
    // Custom data is stored by element and role, not by column, so it overrides the level's answer
    // in every column of the row.
    const QVariant custom = getCustomData(item->_element, role);
    if (custom.isValid())
        return custom;
    return item->_level->getData(item->_element, index.column(), role);
}

bool CustomModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    ElementItem* item = checkedItem(index);
    return item && item->_level->setData(item->_element, index.column(), value, role);
}

QVariant CustomModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    return _headerData.value(section).value(role);
}

QStringList CustomModel::mimeTypes() const
{
    QStringList types;
    // Gathers the types from all levels below the root, whether or not they have rows at present.
    QList<LevelBase*> stack = _rootLevel->getLevels();
    while (!stack.isEmpty())
    {
        LevelBase* level = stack.takeLast();
        types += level->getMimeTypes();
        stack += level->getLevels();
    }
    return types;
}

QMimeData* CustomModel::mimeData(const QModelIndexList& indexes) const
{
    // Only the first index counts, so dragging a selection carries one element.
    ElementItem* item = indexes.isEmpty() ? nullptr : checkedItem(indexes.first());
    return item ? item->_level->getMimeData(item->_element) : nullptr;
}

Qt::ItemFlags CustomModel::flags(const QModelIndex& index) const
{
    ElementItem* item = checkedItem(index);
    return item ? item->_level->getFlags(item->_element, index.column()) : Qt::NoItemFlags;
}

// Turns each event into the smallest change of rows. Renaming and index changes go through
// repositioning because the sort order may depend on them.
void CustomModel::elementEvent(const ElementEvent& event)
{
    ElementBase* element = event.getElement();
    switch (event.type())
    {
    case CreateEventType:
        tryInsertElement(element);
        break;
    case DestroyingEventType:
        removeElement(element);
        break;
    case ChangeEventType:
        updateElement(element);
        break;
    case RenameEventType:
    case ChangeIndexEventType:
        repositionElement(element);
        break;
    case ResetEventType:
        resetChildren(element);
        break;
    default:
        break;
    }
}

// Sorting proxy

CustomModel::SortProxyModel::SortProxyModel(QAbstractItemModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), _source(source)
{
    setSourceModel(source);
}

CustomModel::SortProxyModel::~SortProxyModel() = default;

bool CustomModel::SortProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Reads from the source model, whose UserRole values are keys meant for sorting. If either
    // side has none, both fall back to the displayed text, so a key is never compared with a text.
    QVariant a = _source->data(left, Qt::UserRole);
    QVariant b = _source->data(right, Qt::UserRole);
    if (!a.isValid() || !b.isValid())
    {
        a = _source->data(left, Qt::DisplayRole);
        b = _source->data(right, Qt::DisplayRole);
    }
    // The type of the left value alone selects the comparison, and the right one is converted to
    // it.
    switch (static_cast<int>(a.type()))
    {
    // An empty value sorts before any other; two empty ones count as equal, as a strict ordering
    // requires.
    case QMetaType::UnknownType:
        return b.isValid();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return a.toLongLong() < b.toLongLong();
    // Kept apart from the signed types so that large unsigned values do not turn negative.
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return a.toULongLong() < b.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return a.toDouble() < b.toDouble();
    case QMetaType::QChar:
        return a.toChar().unicode() < b.toChar().unicode();
    case QMetaType::QDate:
        return a.toDate() < b.toDate();
    case QMetaType::QTime:
        return a.toTime() < b.toTime();
    case QMetaType::QDateTime:
        return a.toDateTime() < b.toDateTime();
    // Booleans end here too and compare as "false" before "true".
    default:
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) < 0;
    }
}

} // namespace Bench
