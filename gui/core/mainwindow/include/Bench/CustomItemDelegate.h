// Paints the rows of the plug-in table: no focus frame, and the row's own
// colours for selected text and selection background when the model gives
// them (foreground: inactive selected text; UserRole+1: active selected text;
// UserRole+2: active selection background). GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QStyledItemDelegate>

namespace Bench
{

class BENCH_CORE_API CustomItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CustomItemDelegate(QObject* parent = nullptr);
    ~CustomItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The option paint() hands on to the standard painting.
    static QStyleOptionViewItem rowOption(const QStyleOptionViewItem& option,
                                          const QModelIndex& index);
};

} // namespace Bench
