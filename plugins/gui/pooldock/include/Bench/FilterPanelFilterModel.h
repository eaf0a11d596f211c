// The pool's filter: a row stays when it, one of its ancestors or one of its
// descendants matches the filter pattern, by its shown text or by one of the
// keywords its element's help gives. GUI thread only.
#pragma once

#include <QSortFilterProxyModel>

namespace Bench
{

class CustomModel;

class FilterPanelFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    // Case-insensitive and dynamic, on source.
    FilterPanelFilterModel(CustomModel* source, QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool matches(const QModelIndex& sourceIndex) const;
    bool matchesKeyword(const QModelIndex& sourceIndex) const;
    bool descendantMatches(const QModelIndex& sourceIndex) const;

    CustomModel* _source; // not owned
};

} // namespace Bench
