/*
 * Edits a matrix as a table of line edits, with spin boxes for its size and shortcuts to fill it
 * with a constant or the identity. The constructor copies the matrix and builds a cell for each
 * element, and from then on the changes live in the cells as text. Only OK turns the texts back
 * into numbers and replaces _matrix, so Cancel leaves it as it was.
 */
#include "QtUtil/DialogMatrixEditor.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace QtUtil
{

namespace
{

QPushButton* unfocusedButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // A click on such a button does not take the focus from a line edit, so pressing it does not
    // by itself make the constant field report editingFinished.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QSpinBox* countBox(int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // Zero is allowed, so a matrix can be edited down to no rows or no columns.
    box->setRange(0, 1000);
    box->setSingleStep(1);
    box->setValue(value);
    return box;
}

} // namespace

DialogMatrixEditor::DialogMatrixEditor(const CvxMatrixXd& matrix, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      _matrix(matrix), _table(new QTableWidget(this)), _validator(new QDoubleValidator(this)),
      _constant(new QLineEdit(QStringLiteral("0"), this)),
      _rows(countBox(int(matrix.rows()), this)), _cols(countBox(int(matrix.cols()), this))
{
    // The validator is shared by the constant field and all cells, and checks against the C
    // locale, in which the decimal separator is a point.
    _validator->setLocale(QLocale::c());
    _constant->setValidator(_validator);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* upper = new QHBoxLayout;
    auto* lower = new QHBoxLayout;
    layout->addLayout(upper);
    layout->addLayout(lower);

    QPushButton* identity = unfocusedButton(tr("Set identity"), this);
    auto* side = new QVBoxLayout;
    side->addSpacing(25);
    side->addWidget(identity);
    side->addSpacing(25);
    side->addWidget(new QLabel(tr("Set constant : "), this));
    side->addWidget(_constant);
    side->addStretch();
    upper->addWidget(_table);
    upper->addLayout(side);

    QPushButton* ok = unfocusedButton(tr("OK"), this);
    QPushButton* cancel = unfocusedButton(tr("Cancel"), this);
    lower->addWidget(new QLabel(tr("Rows : "), this));
    lower->addWidget(_rows);
    lower->addWidget(new QLabel(tr("Columns : "), this));
    lower->addWidget(_cols);
    lower->addStretch();
    lower->addWidget(ok);
    lower->addWidget(cancel);

    _table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _table->setRowCount(int(matrix.rows()));
    _table->setColumnCount(int(matrix.cols()));
    // QString::number() writes a decimal point whatever the user's locale is, for example "0.5",
    // and readCell() can read that form in any locale through its fallback.
    for (int r = 0; r < int(matrix.rows()); ++r)
        for (int c = 0; c < int(matrix.cols()); ++c)
            _table->setCellWidget(r, c, newCell(QString::number(matrix(r, c), 'g', 6)));

    // Connected after the boxes and the table have their first values, so filling them does not
    // run the slots.
    connect(_rows, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &DialogMatrixEditor::onRowNbrChanged);
    connect(_cols, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &DialogMatrixEditor::onColNbrChanged);
    connect(_constant, &QLineEdit::editingFinished, this, &DialogMatrixEditor::onCstValChanged);
    connect(identity, &QPushButton::clicked, this, &DialogMatrixEditor::onSetIdClicked);
    connect(cancel, &QPushButton::clicked, this, &DialogMatrixEditor::onCancelClicked);
    connect(ok, &QPushButton::clicked, this, &DialogMatrixEditor::onOkClicked);
}

DialogMatrixEditor::~DialogMatrixEditor() = default;

// The cell has no parent here; setCellWidget() hands it to the table, which then owns it.
QLineEdit* DialogMatrixEditor::newCell(const QString& text)
{
    auto* cell = new QLineEdit(text);
    cell->setValidator(_validator);
    return cell;
}

double DialogMatrixEditor::readCell(const QString& text)
{
    // Without group separators, "2.5" in a locale that groups with "." is
    // no 25 but falls through to the C locale.
    QLocale user;
    // In a locale with a decimal comma "1,5" is read here as 1.5. There "2.5" is refused because
    // of its group separator, and the C locale below reads it as 2.5.
    user.setNumberOptions(user.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = user.toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    return ok ? value : 0.0;
}

// Grows the table one row at a time, since new rows have no cell widgets until they are set. Going
// from 2 to 4 rows inserts rows 2 and 3 filled with "0", and the existing cells keep their text.
void DialogMatrixEditor::onRowNbrChanged(int iNewRowCount)
{
    while (_table->rowCount() < iNewRowCount)
    {
        const int row = _table->rowCount();
        _table->insertRow(row);
        for (int c = 0; c < _table->columnCount(); ++c)
            _table->setCellWidget(row, c, newCell(QStringLiteral("0")));
    }
    // Dropped rows lose their cells for good: when the count goes up again, the new rows start at
    // zero.
    if (_table->rowCount() > iNewRowCount)
        _table->setRowCount(iNewRowCount);
}

// Does for columns what onRowNbrChanged() does for rows, so each position in the table has a line
// edit after either change.
void DialogMatrixEditor::onColNbrChanged(int iNewColCount)
{
    while (_table->columnCount() < iNewColCount)
    {
        const int col = _table->columnCount();
        _table->insertColumn(col);
        for (int r = 0; r < _table->rowCount(); ++r)
            _table->setCellWidget(r, col, newCell(QStringLiteral("0")));
    }
    if (_table->columnCount() > iNewColCount)
        _table->setColumnCount(iNewColCount);
}

// Copies the constant as text into every cell. A line edit with a validator holds editingFinished
// back until its input is acceptable, so an empty or half typed constant does not get here.
void DialogMatrixEditor::onCstValChanged()
{
    for (int r = 0; r < _table->rowCount(); ++r)
        for (int c = 0; c < _table->columnCount(); ++c)
            if (auto* cell = qobject_cast<QLineEdit*>(_table->cellWidget(r, c)))
                cell->setText(_constant->text());
}

void DialogMatrixEditor::onSetIdClicked()
{
    for (int r = 0; r < _table->rowCount(); ++r)
        for (int c = 0; c < _table->columnCount(); ++c)
            if (auto* cell = qobject_cast<QLineEdit*>(_table->cellWidget(r, c)))
                cell->setText(r == c ? QStringLiteral("1") : QStringLiteral("0"));
}

void DialogMatrixEditor::onCancelClicked()
{
    reject();
}

// New elements are zero, and so is a cell that does not read.
void DialogMatrixEditor::onOkClicked()
{
    // The size comes from the table and not from the old matrix, as rows and columns may have been
    // added or removed since.
    _matrix = CvxMatrixXd::Zero(_table->rowCount(), _table->columnCount());
    for (int r = 0; r < _table->rowCount(); ++r)
        for (int c = 0; c < _table->columnCount(); ++c)
            if (auto* cell = qobject_cast<QLineEdit*>(_table->cellWidget(r, c)))
                _matrix(r, c) = readCell(cell->text());
    accept();
}

} // namespace QtUtil
