/*
 * Edits lists as tables in a dialog. RowsDialog holds only text cells and knows nothing of
 * properties; RangeListEditor and CustomEnumEditor parse the property's text into rows, run the
 * dialog, and build a new text from the rows it returns. Only a text that differs from the one
 * read at the start is emitted, as a whole, for the dock to commit. The dialog also remembers
 * where each row came from, which lets the enumeration keep its selected item through renaming and
 * reordering.
 */
#include "Bench/PropertyListEditors.h"

#include "Bench/DialogPresenter.h"
#include "Bench/PropertyElement.h"
#include "QtUtil/CustomEnumProperty.h"
#include "QtUtil/RangeValue.h"

#include <Poco/Exception.h>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace Bench
{

namespace
{

using Rows = std::vector<QStringList>;

QString listTitleFor(const PropertyElement& property)
{
    return QString("Property '%1'").arg(property.getElementName());
}

// The colour a cell names; invalid when it names none.
QColor colorOf(const QString& text)
{
    QColor color;
    try
    {
        // Cells are typed freely, so a half-written colour is ordinary input here: the exception
        // becomes an invalid colour instead of leaving the table.
        QtUtil::RangeText::readValueText(text.toStdString(), color);
    }
    catch (const Poco::Exception&)
    {
        return QColor();
    }
    return color;
}

// A table of rows the user adds, removes, reorders and edits in place; an
// optional button fills the current row's first cell from a chooser.
class RowsDialog : public QDialog
{
public:
    RowsDialog(QWidget* parent, const QString& title, const QStringList& columns, Rows rows,
               QStringList newRow)
        : QDialog(parent), _table(new QTableWidget(0, columns.size(), this)),
          _newRow(std::move(newRow))
    {
        setObjectName("propertyListDialog");
        setWindowTitle(title);
        resize(480, 320);
        _table->setObjectName("listTable");
        _table->setHorizontalHeaderLabels(columns);
        _table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        _table->setSelectionBehavior(QAbstractItemView::SelectRows);
        _table->setSelectionMode(QAbstractItemView::SingleSelection);
        // Each row gets its own position as its origin, which origins() later reports wherever the
        // row has moved.
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
            insert(row, rows[row], row);

        auto* layout = new QVBoxLayout(this);
        auto* tools = new QHBoxLayout;
        // Set before the first addButton, which inserts into this layout.
        _tools = tools;
        tools->addStretch();
        addButton("addButton", tr("Add"), [this] { add(); });
        addButton("removeButton", tr("Remove"), [this] { remove(); });
        addButton("upButton", tr("Up"), [this] { move(-1); });
        addButton("downButton", tr("Down"), [this] { move(1); });
        layout->addWidget(_table);
        layout->addLayout(tools);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

    // A button that replaces the current row's first cell with what choose
    // gives for it; an empty answer changes nothing.
    void addChooser(const QString& label, std::function<QString(const QString&)> choose)
    {
        addButton("chooseButton", label,
                  [this, choose]
                  {
                      // With no current row the index is -1, for which item() gives null, so the
                      // button does nothing.
                      QTableWidgetItem* cell = _table->item(_table->currentRow(), 0);
                      if (!cell)
                          return;
                      const QString chosen = choose(cell->text());
                      if (!chosen.isEmpty())
                          cell->setText(chosen);
                  });
    }

    // Shows each first cell's value as its background, when it is one.
    void showColors()
    {
        // Only the first column holds values; the minimum and maximum cells are left unpainted.
        // Text that names no colour gets the default background back.
        auto paint = [this](QTableWidgetItem* cell)
        {
            if (cell->column() != 0)
                return;
            const QColor color = colorOf(cell->text());
            cell->setBackground(color.isValid() ? QBrush(color) : QBrush());
            if (color.isValid())
                cell->setForeground(color.lightness() > 127 ? Qt::black : Qt::white);
        };
        for (int row = 0; row < _table->rowCount(); ++row)
            paint(_table->item(row, 0));
        // Connected after the existing rows are painted; from here on a cell repaints itself when
        // it is typed in or filled by the chooser. Call showColors after the constructor has
        // filled the table.
        connect(_table, &QTableWidget::itemChanged, this, paint);
    }

    Rows rows() const
    {
        Rows rows;
        for (int row = 0; row < _table->rowCount(); ++row)
        {
            QStringList cells;
            // No cell is checked for null: insert fills each column of a row and move swaps whole
            // items, so a cell without an item does not occur. Code that adds rows must keep to
            // this.
            for (int column = 0; column < _table->columnCount(); ++column)
                cells << _table->item(row, column)->text();
            rows.push_back(cells);
        }
        return rows;
    }

    // The row each row was before the edit; -1 for an added one.
    std::vector<int> origins() const
    {
        // For three rows where the last was moved to the top and a new one added at the end, this
        // gives 2, 0, 1, -1.
        std::vector<int> origins;
        for (int row = 0; row < _table->rowCount(); ++row)
            origins.push_back(_table->item(row, 0)->data(Qt::UserRole).toInt());
        return origins;
    }

private:
    // Buttons line up on the left, before the stretch.
    void addButton(const char* name, const QString& label, std::function<void()> action)
    {
        auto* button = new QPushButton(label, this);
        button->setObjectName(name);
        // In a dialog, Return presses an auto-default button that has the focus or comes next;
        // without this it could add or remove a row.
        button->setAutoDefault(false);
        // The counter is the next free place: Add takes 0, Remove 1, Up 2, Down 3 and a chooser 4,
        // so the stretch added first always stays last.
        _tools->insertWidget(_buttons++, button);
        connect(button, &QPushButton::clicked, this, std::move(action));
    }

    void insert(int row, const QStringList& cells, int origin)
    {
        _table->insertRow(row);
        // value() gives an empty string for a column that cells lacks, so a short list still fills
        // the row.
        for (int column = 0; column < _table->columnCount(); ++column)
            _table->setItem(row, column, new QTableWidgetItem(cells.value(column)));
        // The origin is kept in the first cell's item rather than in a list beside the table, so
        // it travels with the row when move swaps items and disappears with it on removal.
        _table->item(row, 0)->setData(Qt::UserRole, origin);
    }

    void add()
    {
        // Below the current row, or at the end when there is none: with three rows and the first
        // one current the new row is 1, with none current it is 3.
        const int row = _table->currentRow() < 0 ? _table->rowCount() : _table->currentRow() + 1;
        insert(row, _newRow, -1);
        _table->setCurrentCell(row, 0);
    }

    void remove()
    {
        const int row = _table->currentRow();
        if (row >= 0)
            _table->removeRow(row);
    }

    void move(int by)
    {
        const int row = _table->currentRow();
        const int to = row + by;
        // Nothing moves without a current row or past either end; Up on row 0 gives -1 and stops
        // here.
        if (row < 0 || to < 0 || to >= _table->rowCount())
            return;
        for (int column = 0; column < _table->columnCount(); ++column)
        {
            // takeItem hands over the item without deleting it, whereas setItem deletes one it
            // replaces. So both cells are emptied before they are filled, and text, colours and
            // origin all change places.
            QTableWidgetItem* moved = _table->takeItem(row, column);
            _table->setItem(row, column, _table->takeItem(to, column));
            _table->setItem(to, column, moved);
        }
        // The current cell follows the moved row, so that pressing Up or Down again carries the
        // same row further.
        _table->setCurrentCell(to, _table->currentColumn());
    }

    QTableWidget* _table;
    QStringList _newRow;
    QHBoxLayout* _tools = nullptr;
    int _buttons = 0;
};

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// A bound the user typed, or an error naming the row and the text.
double bound(const QString& text, int row, const char* which)
{
    bool ok = false;
    // Spaces around the number are accepted. The conversion uses the C form whatever the user's
    // locale, so "1.5" is read while "1,5" and an empty cell are refused.
    const double value = text.trimmed().toDouble(&ok);
    // Rows count from 1 in the message. The bound's name and the typed text are filled in
    // together, so a "%2" within the typed text is not taken for a placeholder.
    if (!ok)
        throw Poco::DataFormatException(QString("Row %1: the %2 '%3' is not a number")
                                            .arg(row + 1)
                                            .arg(which, text)
                                            .toStdString());
    return value;
}

} // namespace

RangeListEditor::RangeListEditor(PropertyElement& property, Entry entry, const QString& fileFilter,
                                 QWidget* parent)
    : PropertyEditor(property, parent), _entry(entry), _fileFilter(fileFilter),
      _button(new QPushButton(this))
{
    _button->setObjectName("editButton");
    hold(_button);
    connect(_button, &QPushButton::clicked, this, &RangeListEditor::edit);
}

void RangeListEditor::showValue()
{
    const QString text = QString::fromStdString(getProperty().get());
    int entries = 0;
    // A text that cannot be read counts as 0 ranges instead of making the row fail; the tool tip
    // still shows it as it is.
    try
    {
        entries = static_cast<int>(QtUtil::RangeText::read<std::string>(text.toStdString()).size());
    }
    catch (const Poco::Exception&)
    {
    }
    _button->setText(entries == 1 ? tr("1 range...") : tr("%1 ranges...").arg(entries));
    _button->setToolTip(text);
}

void RangeListEditor::edit()
{
    using Range = QtUtil::RangeValue<std::string>;
    // Kept as read, to tell after the dialog whether anything changed.
    const std::string text = getProperty().get();
    Rows rows;
    for (const Range& range : QtUtil::RangeText::read<std::string>(text))
        rows.push_back({QString::fromStdString(range.value), number(range.min), number(range.max)});
    // A new colour row starts as white, so that it names a valid colour at once; file and text
    // rows start empty. Both bounds start at 0.
    const QString newValue =
        _entry == Entry::Color
            ? QString::fromStdString(QtUtil::RangeText::valueText(QColor(Qt::white)))
            : QString();
    RowsDialog dialog(this, listTitleFor(getProperty()),
                      {tr("Value"), tr("Minimum"), tr("Maximum")}, rows, {newValue, "0", "0"});
    if (_entry == Entry::Color)
    {
        dialog.showColors();
        // The chooser functions refer to the local dialog, which is fine because its own buttons
        // are what call them.
        dialog.addChooser(
            tr("Colour..."),
            [&dialog](const QString& current)
            {
                // A cell that names no colour passes an invalid one as the starting colour. If
                // none is chosen, the empty string returned below leaves the cell alone.
                const QColor chosen =
                    DialogPresenter::getColor(colorOf(current), &dialog, tr("Colour"));
                return chosen.isValid()
                           ? QString::fromStdString(QtUtil::RangeText::valueText(chosen))
                           : QString();
            });
    }
    else if (_entry == Entry::File)
    {
        dialog.addChooser(tr("File..."),
                          [&dialog, this](const QString& current) {
                              return DialogPresenter::getOpenFileName(&dialog, tr("File"), current,
                                                                      _fileFilter);
                          });
    }
    // Repeats until the rows can be written or the user cancels. After a bad bound the same dialog
    // opens again with everything still as typed, so only the wrong cell needs mending; cancelling
    // ends the loop with nothing emitted.
    while (DialogPresenter::current().exec(dialog) == QDialog::Accepted)
    {
        try
        {
            std::vector<Range> list;
            const Rows table = dialog.rows();
            // The row number is passed on only for the error text. The first bad bound throws
            // before anything is emitted, so a list is committed whole or not at all.
            for (int row = 0; row < static_cast<int>(table.size()); ++row)
                list.emplace_back(table[row][0].toStdString(), bound(table[row][1], row, "minimum"),
                                  bound(table[row][2], row, "maximum"));
            const std::string changed = QtUtil::RangeText::write(list);
            if (changed != text)
                emit edited(QString::fromStdString(changed));
            return;
        }
        catch (const Poco::Exception& e)
        {
            DialogPresenter::warning(this, listTitleFor(getProperty()),
                                     QString::fromStdString(e.message()));
        }
    }
}

CustomEnumEditor::CustomEnumEditor(PropertyElement& property, QWidget* parent)
    : PropertyEditor(property, parent), _choice(new QComboBox(this)), _items(new QToolButton(this))
{
    _items->setObjectName("itemsButton");
    _items->setText("...");
    _items->setToolTip(tr("Edit the items"));
    _choice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    hold(_choice);
    hold(_items);
    // The activated signal is sent for the user's choice only, unlike currentIndexChanged, so
    // showValue can refill the box and set its index without causing a commit.
    connect(_choice, QOverload<int>::of(&QComboBox::activated), this, &CustomEnumEditor::select);
    connect(_items, &QToolButton::clicked, this, &CustomEnumEditor::editItems);
}

void CustomEnumEditor::showValue()
{
    // A scratch property that parses the text; the real one is never changed from here. The items
    // are part of the value, so the box is refilled each time.
    QtUtil::CustomEnumProperty value("value");
    value.deSerialize(getProperty().get());
    _choice->clear();
    for (const std::string& item : value.getChoices())
        _choice->addItem(QString::fromStdString(item));
    _choice->setCurrentIndex(static_cast<int>(value.get()));
}

void CustomEnumEditor::showWritable(bool writable)
{
    _choice->setEnabled(writable);
    _items->setEnabled(writable);
}

void CustomEnumEditor::select(int index)
{
    QtUtil::CustomEnumProperty value("value");
    value.deSerialize(getProperty().get());
    // A negative index is ruled out before the cast, which would turn -1 into a huge number.
    // Picking the entry that is already selected commits nothing.
    if (index < 0 || static_cast<unsigned>(index) == value.get())
        return;
    // Only the index changes, but the items are written again with it, because the committed text
    // replaces the whole value.
    value.set(static_cast<unsigned>(index));
    std::string text;
    value.serialize(text);
    emit edited(QString::fromStdString(text));
}

void CustomEnumEditor::editItems()
{
    const std::string text = getProperty().get();
    QtUtil::CustomEnumProperty value("value");
    value.deSerialize(text);
    Rows rows;
    for (const std::string& item : value.getChoices())
        rows.push_back({QString::fromStdString(item)});
    RowsDialog dialog(this, listTitleFor(getProperty()), {tr("Item")}, rows, {tr("new item")});
    if (DialogPresenter::current().exec(dialog) != QDialog::Accepted)
        return;
    // The selected item stays selected wherever it moved; without it, the first.
    QtUtil::CustomEnumProperty changed("value");
    const Rows table = dialog.rows();
    const std::vector<int> origins = dialog.origins();
    // Items are matched by origin, not by name, so a renamed item stays selected and equal names
    // are not confused. With A, B, C and B selected (1), moving B up gives the origins 1, 0, 2 and
    // selects row 0. With B removed they are 0, 2, nothing matches, and row 0 (A) is selected.
    unsigned selected = 0;
    for (std::size_t row = 0; row < table.size(); ++row)
    {
        changed.addChoice(table[row][0].toStdString());
        // Added rows have the origin -1 and must be excluded before the cast to unsigned.
        if (origins[row] >= 0 && static_cast<unsigned>(origins[row]) == value.get())
            selected = static_cast<unsigned>(row);
    }
    // Set after the items are in, since the index refers to one of them.
    changed.set(selected);
    std::string result;
    changed.serialize(result);
    if (result != text)
        emit edited(QString::fromStdString(result));
}

} // namespace Bench
