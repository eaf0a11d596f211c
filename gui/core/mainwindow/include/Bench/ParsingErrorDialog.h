// Lists the recoverable problems found while reading a project, one row per
// problem with an icon for its severity and its line as a tool tip; the copy
// keys put the selected raw texts on the clipboard. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QDialog>
#include <QIcon>
#include <QStringList>

class QListWidget;
class QListWidgetItem;

namespace Bench
{

class BENCH_CORE_API ParsingErrorDialog : public QDialog
{
    Q_OBJECT

public:
    // Each item keeps the error text as received in this role.
    static constexpr int ErrorRole = Qt::UserRole + 1;

    ParsingErrorDialog(QWidget* parent, const QString& title, const QStringList& errors);
    ~ParsingErrorDialog() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    QListWidgetItem* createListItem(const QString& error);

private:
    QIcon _questionIcon;
    QIcon _warningIcon;
    QIcon _criticalIcon;
    QListWidget* _pErrorList;
};

} // namespace Bench
