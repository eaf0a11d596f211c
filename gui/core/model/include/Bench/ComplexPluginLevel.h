// Every plug-in of the project as one row of six columns: loaded state,
// kind, name, version, required mark and library folder. Role 256 of a
// column holds the key the sorting proxy orders by; role 257 the colour of
// the name while its row is selected.
#pragma once

#include "Bench/LevelBase.h"

namespace Bench
{

class BENCH_CORE_API ComplexPluginLevel : public LevelBase
{
public:
    enum Column
    {
        LoadedColumn = 0,
        KindColumn = 1,
        NameColumn = 2,
        VersionColumn = 3,
        RequiredColumn = 4,
        DirectoryColumn = 5,
        ColumnCount = 6
    };
    // The colour of a row's text while it is selected.
    static const int SelectedForegroundRole = Qt::UserRole + 1;

    explicit ComplexPluginLevel(ElementBase* root = nullptr);

    bool acceptChild(ElementBase* element) const override;
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    int getColumnCount() const override { return ColumnCount; }
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
};

} // namespace Bench
