// A modal dialog that edits a matrix as a table of cells, with row and column
// counts, "Set identity" and "Set constant". The caller runs it (through the
// dialog presenter) and reads matrix() when it was accepted. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include "Weft/Core/CvxMatrixXd.h"

#include <QDialog>

class QDoubleValidator;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace QtUtil
{

class BENCH_CORE_API DialogMatrixEditor : public QDialog
{
    Q_OBJECT

public:
    DialogMatrixEditor(const CvxMatrixXd& matrix, QWidget* parent = nullptr);
    ~DialogMatrixEditor() override;

    // The given matrix, or the edited one once OK was pressed.
    const CvxMatrixXd& matrix() const { return _matrix; }

    // Reads a cell text in the user's locale, else in the C locale; a text
    // that reads in neither is 0.
    static double readCell(const QString& text);

public slots:
    void onRowNbrChanged(int iNewRowCount);
    void onColNbrChanged(int iNewColCount);
    void onCstValChanged();
    void onSetIdClicked();
    void onCancelClicked();
    void onOkClicked();

private:
    QLineEdit* newCell(const QString& text);

    CvxMatrixXd _matrix;
    QTableWidget* _table;
    QDoubleValidator* _validator;
    QLineEdit* _constant;
    QSpinBox* _rows;
    QSpinBox* _cols;
};

} // namespace QtUtil
