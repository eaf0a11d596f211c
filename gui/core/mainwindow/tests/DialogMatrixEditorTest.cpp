// The matrix editor dialog driven as a user drives it: the counts, "Set
// identity", "Set constant", OK and Cancel, and cells read in the user's
// locale or the C locale.
#include "QtUtil/DialogMatrixEditor.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace QtUtil
{
namespace
{

// Finds the dialog's widgets by type, order and text, changes them through setters and clicks,
// then compares the cell texts and the matrix the dialog gives back. No event loop runs: a changed
// count or a clicked button acts at once. Edits stay in the table until OK carries them into
// matrix(), so a test clicks OK before it reads new values there.
class DialogMatrixEditorTest : public ::testing::Test
{
protected:
    // The default locale belongs to the whole process, so a German one set by a test would
    // otherwise reach the tests after it.
    ~DialogMatrixEditorTest() override { QLocale::setDefault(QLocale::c()); }

    // The two spin boxes are told apart only by their order among the dialog's children: rows
    // first, then columns.
    static QSpinBox* rows(DialogMatrixEditor& dialog)
    {
        return dialog.findChildren<QSpinBox*>().value(0);
    }
    static QSpinBox* cols(DialogMatrixEditor& dialog)
    {
        return dialog.findChildren<QSpinBox*>().value(1);
    }
    static QPushButton* button(DialogMatrixEditor& dialog, const QString& text)
    {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Cells are line edits placed in the table as widgets, not table items. The result is null
    // where a cell has none.
    static QLineEdit* cell(DialogMatrixEditor& dialog, int r, int c)
    {
        return qobject_cast<QLineEdit*>(dialog.findChild<QTableWidget*>()->cellWidget(r, c));
    }
    // The cells' texts row by row.
    static std::vector<std::vector<QString>> texts(DialogMatrixEditor& dialog)
    {
        auto* table = dialog.findChild<QTableWidget*>();
        // A table without rows gives an empty outer list, equal to Texts{}. A cell without an
        // editor reads "(none)", so it cannot pass for an empty one.
        std::vector<std::vector<QString>> result(std::size_t(table->rowCount()));
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                result[std::size_t(r)].push_back(cell(dialog, r, c) ? cell(dialog, r, c)->text()
                                                                    : "(none)");
        return result;
    }
    static CvxMatrixXd matrix(int rows, int cols, std::vector<double> values)
    {
        CvxMatrixXd m(rows, cols);
        // Values go in row by row: with 3 columns, i = 5 lands in row 5 / 3 = 1, column 5 % 3 = 2.
        // There must be at least rows * cols values.
        for (int i = 0; i < rows * cols; ++i)
            m(i / cols, i % cols) = values[std::size_t(i)];
        return m;
    }
};

using Texts = std::vector<std::vector<QString>>;

TEST_F(DialogMatrixEditorTest, GrowingAnEmptyMatrixGivesZeros)
{
    DialogMatrixEditor dialog{CvxMatrixXd(0, 0)};
    EXPECT_EQ(texts(dialog), Texts{});
    rows(dialog)->setValue(2);
    cols(dialog)->setValue(3);
    EXPECT_EQ(texts(dialog), (Texts{{"0", "0", "0"}, {"0", "0", "0"}}));
    QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.matrix(), CvxMatrixXd::Zero(2, 3));
}

TEST_F(DialogMatrixEditorTest, IdentityAndConstantFillEveryCell)
{
    DialogMatrixEditor dialog{matrix(2, 3, {1, 2, 3, 4, 5, 6})};
    EXPECT_EQ(texts(dialog), (Texts{{"1", "2", "3"}, {"4", "5", "6"}}));
    // Ones stand where row and column are equal, so the third column of this 2 x 3 matrix is all
    // zeros.
    QTest::mouseClick(button(dialog, "Set identity"), Qt::LeftButton);
    EXPECT_EQ(texts(dialog), (Texts{{"1", "0", "0"}, {"0", "1", "0"}}));

    // The cells are line edits too, but lie deeper, inside the table. Looking at direct children
    // only leaves the constant's field.
    auto* constant =
        dialog.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly).value(0);
    ASSERT_EQ(constant->text(), "0");
    constant->setText("2.5");
    // QLineEdit::setText does not emit this signal, which a user gives by pressing Enter or
    // leaving the field.
    emit constant->editingFinished();
    EXPECT_EQ(texts(dialog), (Texts{{"2.5", "2.5", "2.5"}, {"2.5", "2.5", "2.5"}}));
    QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
    EXPECT_EQ(dialog.matrix(), CvxMatrixXd::Constant(2, 3, 2.5));
}

TEST_F(DialogMatrixEditorTest, RowsRemovedAndAddedAgainComeBackAsZeros)
{
    DialogMatrixEditor dialog{matrix(3, 2, {1, 2, 3, 4, 5, 6})};
    rows(dialog)->setValue(1);
    EXPECT_EQ(texts(dialog), (Texts{{"1", "2"}}));
    rows(dialog)->setValue(3);
    EXPECT_EQ(texts(dialog), (Texts{{"1", "2"}, {"0", "0"}, {"0", "0"}}));
    // A cell that does not read is 0, never what memory held.
    cell(dialog, 0, 1)->setText("");
    cols(dialog)->setValue(3);
    QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
    EXPECT_EQ(dialog.matrix(), matrix(3, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DialogMatrixEditorTest, CancelKeepsTheGivenMatrix)
{
    const CvxMatrixXd given = matrix(1, 2, {7, 8});
    DialogMatrixEditor dialog{given};
    // Both the size and the cells are changed before Cancel, so neither change may reach the
    // matrix.
    rows(dialog)->setValue(4);
    QTest::mouseClick(button(dialog, "Set identity"), Qt::LeftButton);
    QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.matrix(), given);
}

TEST_F(DialogMatrixEditorTest, CellsReadInTheUserLocaleOrTheCLocale)
{
    QLocale::setDefault(QLocale(QLocale::German));
    struct Case
    {
        const char* text;
        double value;
    };
    // The comma is the German decimal sign, and "2.5" is read by the C locale's rule. "1.000"
    // gives 1, so the point is not taken as the German thousands separator. Text that is no number
    // gives 0.
    const Case cases[] = {{"2,5", 2.5}, {"2.5", 2.5}, {"1e-300", 1e-300}, {"-3", -3.0},
                          {"", 0.0},    {"x", 0.0},   {"1.000", 1.0}};
    for (const Case& c : cases)
        EXPECT_EQ(DialogMatrixEditor::readCell(c.text), c.value) << c.text;

    DialogMatrixEditor dialog{matrix(1, 2, {0, 0})};
    cell(dialog, 0, 0)->setText("2,5");
    cell(dialog, 0, 1)->setText("2.5");
    QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
    EXPECT_EQ(dialog.matrix(), matrix(1, 2, {2.5, 2.5}));
}

} // namespace
} // namespace QtUtil
