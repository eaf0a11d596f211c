/*
 * Legend table with one row per curve, holding its name and colour. _rows maps each name to its
 * row and has to follow every insertion and removal, because the table itself is not searched.
 */
#include "Curves/IndexDock.h"

#include <QHeaderView>
#include <QSignalBlocker>

IndexDock::IndexDock(QWidget* parent) : QTableWidget(parent)
{
    QHeaderView* header = horizontalHeader();
    header->setDefaultSectionSize(80);
    header->setMinimumSectionSize(20);
    header->setFixedHeight(20);
    QFont font = header->font();
    font.setPointSize(8);
    header->setFont(font);
    header->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setColumnCount(1);
    setRowCount(0);
    setHorizontalHeaderLabels({"Name"});
}

IndexDock::~IndexDock() = default;

void IndexDock::setCurveRow(const QString& name, const QColor& color)
{
    // Keeps cellChanged quiet, so a listener hears of edits in the table and not of these updates.
    const QSignalBlocker blocker(this);
    int row = _rows.value(name, -1);
    if (row < 0)
    {
        row = rowCount();
        _rows.insert(name, row);
        setRowCount(row + 1);
        for (int column = 0; column < columnCount(); ++column)
            setItem(row, column, new QTableWidgetItem);
    }
    QTableWidgetItem* cell = item(row, 0);
    cell->setText(name);
    cell->setData(Qt::DecorationRole, color);
}

void IndexDock::removeCurveRow(const QString& name)
{
    const auto found = _rows.find(name);
    if (found == _rows.end())
        return;
    const int row = *found;
    removeRow(row);
    _rows.erase(found);
    // The rows below the removed one move up: after removing row 1, the curve in row 3 is found at
    // row 2.
    for (int& other : _rows)
        if (other > row)
            --other;
}

void IndexDock::resizeEvent(QResizeEvent*)
{
    const int columns = columnCount();
    if (columns == 0)
        return;
    for (int column = 0; column < columns; ++column)
        setColumnWidth(column, width() / columns);
}
