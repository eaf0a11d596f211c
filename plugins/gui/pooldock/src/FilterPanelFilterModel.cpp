#include "Bench/FilterPanelFilterModel.h"

#include "Bench/CustomModel.h"
#include "Bench/ElementBase.h"

namespace Bench
{

FilterPanelFilterModel::FilterPanelFilterModel(CustomModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), _source(source)
{
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setDynamicSortFilter(true);
    setSourceModel(source);
}

bool FilterPanelFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = _source->index(sourceRow, 0, sourceParent);
    if (matches(index))
        return true;
    for (QModelIndex ancestor = sourceParent; ancestor.isValid(); ancestor = ancestor.parent())
    {
        if (matches(ancestor))
            return true;
    }
    return descendantMatches(index);
}

bool FilterPanelFilterModel::matches(const QModelIndex& sourceIndex) const
{
    return QSortFilterProxyModel::filterAcceptsRow(sourceIndex.row(), sourceIndex.parent()) ||
           matchesKeyword(sourceIndex);
}

bool FilterPanelFilterModel::matchesKeyword(const QModelIndex& sourceIndex) const
{
    const ElementBase* element = _source->elementFromIndex(sourceIndex);
    if (!element)
        return false;
    const QRegExp pattern = filterRegExp();
    for (int i = 0;; ++i)
    {
        const QString keyword = element->getHelpContent(QString("keywords.keyword[%1]").arg(i));
        if (keyword.isEmpty())
            return false;
        if (pattern.indexIn(keyword) != -1)
            return true;
    }
}

bool FilterPanelFilterModel::descendantMatches(const QModelIndex& sourceIndex) const
{
    const int rows = _source->rowCount(sourceIndex);
    for (int row = 0; row < rows; ++row)
    {
        const QModelIndex child = _source->index(row, 0, sourceIndex);
        if (matches(child) || descendantMatches(child))
            return true;
    }
    return false;
}

} // namespace Bench
