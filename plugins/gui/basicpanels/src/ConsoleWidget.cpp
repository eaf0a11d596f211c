/*
 * Shows a list of matrices as tables stacked in one scrolled container, with headers that can be
 * renamed by a double click. setData is the main path: it matches tables to matrices, fills the
 * cells and, when a shape or a pin text changed, lays the tables out and may ask for a new size by
 * signal. The header names live in one string, and each edit emits it as a whole. One line editor
 * serves all tables and is moved onto the table being edited.
 */
#include "Bench/ConsoleWidget.h"

#include "Bench/ConsoleHeaderNames.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>
#include <climits>

namespace Bench
{

ConsoleWidget::ConsoleWidget(QWidget* parent)
    : QScrollArea(parent), _container(new QWidget(this)), _editor(new QLineEdit(this))
{
    setMinimumSize(1, 1);
    _container->setObjectName("Container");
    _container->setMinimumSize(1, 1);
    setWidget(_container);
    _editor->hide();
    // Editing finishes on Return and on loss of focus, so a click elsewhere also stores the text.
    connect(_editor, &QLineEdit::editingFinished, this, &ConsoleWidget::onHeaderEditingFinished);
}

ConsoleWidget::~ConsoleWidget() = default;

void ConsoleWidget::setData(const std::vector<CvxMatrixXd>& values,
                            const std::vector<std::string>& texts, int precision)
{
    // Another number of matrices rebuilds all tables. New ones are 0 x 0, so the next loop resizes
    // each whose matrix has another shape.
    if (_tables.size() != values.size())
    {
        deleteTables();
        createTables(static_cast<int>(values.size()));
    }
    bool changed = false;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const int rows = static_cast<int>(values[i].rows());
        const int cols = static_cast<int>(values[i].cols());
        if (_tables[i]->rowCount() != rows || _tables[i]->columnCount() != cols)
        {
            resizeTable(static_cast<int>(i), rows, cols);
            changed = true;
        }
    }
    if (texts != _pinTexts)
    {
        _pinTexts = texts;
        refreshHeaderLabels();
        changed = true;
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        for (int r = 0; r < values[i].rows(); ++r)
            for (int c = 0; c < values[i].cols(); ++c)
            {
                // Not null: the table has the matrix's shape by now, and resizeTable has put an
                // item in each cell.
                QTableWidgetItem* cell = _tables[i]->item(r, c);
                // The precision counts significant digits: with 3, the value 1234.5 shows as
                // 1.23e+03.
                cell->setText(QString::number(values[i](r, c), 'g', precision));
                // The cells can be selected for copying but not edited.
                cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                cell->setTextAlignment(static_cast<int>(_itemAlignment));
            }
    // New values in the same shape need no layout, so a steady stream of data does not move the
    // tables.
    if (changed)
        layoutAndRequestSize();
}

std::string ConsoleWidget::findHeaderName(int table, int orientation, int index) const
{
    return ConsoleHeaderNames::find(_headerNames,
                                    ConsoleHeaderNames::key(table, orientation, index));
}

void ConsoleWidget::setHeaderName(int table, int orientation, int index, const std::string& name)
{
    // An empty name removes the entry, and the header goes back to its default label.
    _headerNames = ConsoleHeaderNames::replace(
        _headerNames, ConsoleHeaderNames::key(table, orientation, index), name);
    emit headerNamesModified(_headerNames);
    refreshHeaderLabels();
}

void ConsoleWidget::setHeaderNames(const std::string& names)
{
    // A name edited here comes back through the owner of the string once it is stored; equal names
    // end that round trip.
    if (names == _headerNames)
        return;
    _headerNames = names;
    refreshHeaderLabels();
}

void ConsoleWidget::setItemAlignment(Qt::Alignment alignment)
{
    _itemAlignment = alignment;
    layoutTables();
}

// A column without a name shows its index, counted from 0. A row without one stays blank, except
// the first, which shows the pin text of its table.
void ConsoleWidget::refreshHeaderLabels()
{
    for (int t = 0; t < static_cast<int>(_tables.size()); ++t)
    {
        QTableWidget* table = _tables[t];
        QStringList columns;
        for (int i = 0; i < table->columnCount(); ++i)
        {
            const std::string name = findHeaderName(t, ColumnHeader, i);
            columns << (name.empty() ? QString::number(i) : QString::fromStdString(name));
        }
        QStringList rows;
        for (int i = 0; i < table->rowCount(); ++i)
        {
            std::string name = findHeaderName(t, RowHeader, i);
            if (name.empty() && i == 0 && t < static_cast<int>(_pinTexts.size()))
                name = _pinTexts[t];
            rows << QString::fromStdString(name);
        }
        table->setHorizontalHeaderLabels(columns);
        table->setVerticalHeaderLabels(rows);
    }
}

void ConsoleWidget::createTables(int count)
{
    for (int i = 0; i < count; ++i)
    {
        auto* table = new QTableWidget(_container);
        table->setObjectName("Table" + QString::number(i));
        // Lets eventFilter see the copy key while a table has the focus.
        table->installEventFilter(this);
        for (QHeaderView* header : {table->horizontalHeader(), table->verticalHeader()})
        {
            // A click has to give the header the focus, because isClicked falls back on it.
            header->setFocusPolicy(Qt::ClickFocus);
            // Sections cannot be dragged to another size; onHeaderClicked computes their places
            // from the common row height and column width.
            header->setSectionResizeMode(QHeaderView::Fixed);
            header->setTextElideMode(Qt::ElideRight);
            // Else the style's font height would overrule rowHeight and colWidth.
            header->setMinimumSectionSize(1);
            connect(header, &QHeaderView::sectionDoubleClicked, this,
                    &ConsoleWidget::onHeaderClicked);
        }
        table->horizontalHeader()->setObjectName("TableHHeader");
        table->verticalHeader()->setObjectName("TableVHeader");
        table->show();
        _tables.push_back(table);
    }
}

void ConsoleWidget::deleteTables()
{
    // The editor may sit on a table; it outlives the tables.
    if (_editor->parentWidget() != this)
    {
        // Falls before the editor is hidden: hiding can finish the editing, and that call must not
        // write to a table about to be deleted.
        _editing = false;
        _editor->hide();
        _editor->setParent(this);
    }
    for (QTableWidget* table : _tables)
        delete table;
    _tables.clear();
}

void ConsoleWidget::resizeTable(int index, int rows, int cols)
{
    QTableWidget* table = _tables[index];
    table->clearContents();
    table->setRowCount(rows);
    table->setColumnCount(cols);
    // setData writes into existing items only, so each cell gets one. The table owns its items and
    // deletes those that are replaced or cut off.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            table->setItem(r, c, new QTableWidgetItem);
}

void ConsoleWidget::layoutTables()
{
    const int hh = visibleHeaderHeight();
    const int vw = visibleHeaderWidth();
    int rowsBefore = 0;
    int width = 0;
    int height = 0;
    for (int t = 0; t < static_cast<int>(_tables.size()); ++t)
    {
        QTableWidget* table = _tables[t];
        table->horizontalHeader()->setVisible(_showHorizontalHeader);
        table->verticalHeader()->setVisible(_showVerticalHeader);
        table->horizontalHeader()->setFixedHeight(_headerHeight);
        table->verticalHeader()->setFixedWidth(_headerWidth);
        const int rows = table->rowCount();
        const int cols = table->columnCount();
        for (int r = 0; r < rows; ++r)
            table->setRowHeight(r, _rowHeight);
        for (int c = 0; c < cols; ++c)
            table->setColumnWidth(c, _colWidth);
        // A table without rows gets height 0, its header included; one without columns gets width
        // 0.
        const int tableHeight = rows > 0 ? hh + rows * _rowHeight : 0;
        const int tableWidth = cols > 0 ? cols * _colWidth + vw : 0;
        // The top is the space of the rows and headers above. With rows and headers 20 high, a
        // second table under one of 2 rows starts at 2 * 20 + 20 = 60.
        table->setGeometry(0, _rowHeight * rowsBefore + hh * t, tableWidth, tableHeight);
        rowsBefore += rows;
        // The widest table gives the container its width, while the heights add up.
        width = std::max(width, tableWidth);
        height += tableHeight;
    }
    _container->setGeometry(0, 0, width, height);
}

void ConsoleWidget::layoutAndRequestSize()
{
    layoutTables();
    const bool anyCell = std::any_of(_tables.begin(), _tables.end(),
                                     [](const QTableWidget* table)
                                     { return table->rowCount() > 0 || table->columnCount() > 0; });
    // While all tables are empty no size is requested, so the widget does not shrink for want of
    // data.
    if (_autoResize && anyCell)
        emit newSizeRequest(_container->width(), _container->height());
}

// The header whose double click called the slot; called directly, the one
// with the focus (a click gives it).
bool ConsoleWidget::isClicked(const QHeaderView* header) const
{
    if (const auto* clicked = qobject_cast<const QHeaderView*>(sender()))
        return clicked == header;
    return header->hasFocus();
}

// The signal tells only the section, so the loop looks through all tables for the header that was
// clicked. It then lays the editor over that section, as a child of the table.
void ConsoleWidget::onHeaderClicked(int iSectionIdx)
{
    if (!_headerEditable)
        return;
    for (int t = 0; t < static_cast<int>(_tables.size()); ++t)
    {
        QTableWidget* table = _tables[t];
        QRect geometry;
        QTableWidgetItem* header = nullptr;
        if (isClicked(table->horizontalHeader()))
        {
            _editOrientation = ColumnHeader;
            header = table->horizontalHeaderItem(iSectionIdx);
            // With a vertical header 40 wide and columns 80 wide, section 2 starts at 40 + 2 * 80
            // = 200.
            geometry =
                QRect(visibleHeaderWidth() + iSectionIdx * _colWidth, 0, _colWidth, _headerHeight);
        }
        else if (isClicked(table->verticalHeader()))
        {
            _editOrientation = RowHeader;
            header = table->verticalHeaderItem(iSectionIdx);
            geometry = QRect(0, visibleHeaderHeight() + iSectionIdx * _rowHeight, _headerWidth,
                             _rowHeight);
        }
        else
            continue;
        // Kept for onHeaderEditingFinished, which finds the header again by table, orientation and
        // section.
        _editTable = t;
        _editSection = iSectionIdx;
        _editing = true;
        _editor->setText(header ? header->text() : QString());
        _editor->setParent(table);
        _editor->setGeometry(geometry);
        _editor->show();
        // Typing works at once, and losing this focus later ends the editing.
        _editor->setFocus(Qt::OtherFocusReason);
        _editor->selectAll();
    }
}

void ConsoleWidget::onHeaderEditingFinished()
{
    // Hiding the editor takes its focus, which finishes the editing again.
    if (!_editing)
        return;
    _editing = false;
    _editor->hide();
    _editor->clearFocus();
    if (_editTable >= static_cast<int>(_tables.size()))
        return;
    QTableWidget* table = _tables[_editTable];
    const QString text = _editor->text();
    if (_editOrientation == ColumnHeader)
    {
        if (QTableWidgetItem* item = table->horizontalHeaderItem(_editSection))
            item->setText(text);
    }
    else if (QTableWidgetItem* item = table->verticalHeaderItem(_editSection))
        item->setText(text);
    setHeaderName(_editTable, _editOrientation, _editSection, text.toStdString());
}

void ConsoleWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
        copySelection();
    QScrollArea::keyPressEvent(event);
}

// Copies the selection of the focused table as text, with tabs between cells and CR LF between
// rows, a form that spreadsheets can paste.
void ConsoleWidget::copySelection()
{
    QString text;
    for (QTableWidget* table : _tables)
    {
        if (!table->hasFocus())
            continue;
        const QList<QTableWidgetItem*> selected = table->selectedItems();
        if (selected.isEmpty())
            continue;
        // These start values lie outside any table, so the first item sets all four bounds.
        int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
        for (const QTableWidgetItem* item : selected)
        {
            top = std::min(top, item->row());
            bottom = std::max(bottom, item->row());
            left = std::min(left, item->column());
            right = std::max(right, item->column());
        }
        // The bounding rectangle is copied, including cells in it that are not selected: cells (0,
        // 0) and (1, 2) give two lines of three cells.
        for (int r = top; r <= bottom; ++r)
        {
            if (r > top)
                text += "\r\n";
            for (int c = left; c <= right; ++c)
            {
                if (c > left)
                    text += "\t";
                if (const QTableWidgetItem* cell = table->item(r, c))
                    text += cell->text();
            }
        }
    }
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void ConsoleWidget::resizeEvent(QResizeEvent* event)
{
    // Lays out without a size request, which would answer one resize with another.
    layoutTables();
    QScrollArea::resizeEvent(event);
}

bool ConsoleWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Catches the copy key before the table does, since the table's own handling copies just the
    // current cell.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
    {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        // The event ends here; with false the table would handle it as well and overwrite the
        // clipboard.
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace Bench
