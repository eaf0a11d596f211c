// The parsing error dialog: how reader texts become rows, the copy keys, and
// how showParserErrors runs the dialog.
#include "Bench/ParsingErrorDialog.h"
#include "Bench/Helpers.h"
#include "Bench/Testing/AnsweringPresenter.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::AnsweringPresenter;

QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage();
}

QImage standardImage(QStyle::StandardPixmap pixmap)
{
    return imageOf(QApplication::style()->standardIcon(pixmap));
}

QListWidget* listOf(const QDialog& dialog)
{
    auto* list = dialog.findChild<QListWidget*>();
    EXPECT_NE(list, nullptr);
    return list;
}

// The list would copy its current row's shown text itself: the dialog must
// consume the keys, so each test keeps a current row the copy must not give.
void pressCopy(QListWidget* list)
{
    QKeyEvent event(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(event.matches(QKeySequence::Copy));
    QApplication::sendEvent(list, &event);
    EXPECT_TRUE(event.isAccepted());
}

TEST(ParsingErrorDialogTest, ReaderTextsBecomeRowsWithIconAndLine)
{
    struct Case
    {
        const char* error;
        const char* shown;
        QStyle::StandardPixmap icon;
        const char* toolTip;
    };
    const Case cases[] = {
        {"Warning: Unknown block 'Gain' | Line: 12", " Unknown block 'Gain'",
         QStyle::SP_MessageBoxWarning, "Line: 12"},
        {"Syntax: not well-formed | Line: 0", "Syntax: not well-formed",
         QStyle::SP_MessageBoxQuestion, ""},
        {"Info: no name given | Line: 3", "Info: no name given", QStyle::SP_MessageBoxQuestion,
         "Line: 3"},
        {"Exception: Cannot load 'Gain.so'", " Cannot load 'Gain.so'",
         QStyle::SP_MessageBoxCritical, ""},
        {"Error: bad value | Line: twelve", " bad value | Line: twelve",
         QStyle::SP_MessageBoxCritical, ""},
        // Only the level name goes, up to the first colon.
        {"Error: a: b | Line: 7", " a: b", QStyle::SP_MessageBoxCritical, "Line: 7"},
        {"Warning without a level name | Line: 4", "Warning without a level name",
         QStyle::SP_MessageBoxWarning, "Line: 4"},
        {"Error: below one | Line: -2", " below one", QStyle::SP_MessageBoxCritical, ""},
        {"a text without any colon", "a text without any colon", QStyle::SP_MessageBoxQuestion, ""},
        {"", "", QStyle::SP_MessageBoxQuestion, ""},
    };
    // The icon checks below only mean something when the three icons differ.
    ASSERT_NE(standardImage(QStyle::SP_MessageBoxWarning),
              standardImage(QStyle::SP_MessageBoxCritical));
    ASSERT_NE(standardImage(QStyle::SP_MessageBoxWarning),
              standardImage(QStyle::SP_MessageBoxQuestion));
    ASSERT_NE(standardImage(QStyle::SP_MessageBoxCritical),
              standardImage(QStyle::SP_MessageBoxQuestion));

    QStringList errors;
    for (const Case& c : cases)
        errors << c.error;
    ParsingErrorDialog dialog(nullptr, "Errors while opening 'demo.flow'", errors);
    QListWidget* list = listOf(dialog);
    ASSERT_EQ(list->count(), errors.size());
    for (int i = 0; i < list->count(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.error);
        const QListWidgetItem* item = list->item(i);
        EXPECT_EQ(item->text(), c.shown);
        EXPECT_EQ(item->toolTip(), c.toolTip);
        EXPECT_EQ(item->data(ParsingErrorDialog::ErrorRole).toString(), c.error);
        EXPECT_EQ(imageOf(item->icon()), standardImage(c.icon));
    }
}

TEST(ParsingErrorDialogTest, CopyKeysPutTheSelectedTextsOnTheClipboard)
{
    const QStringList errors = {"Warning: first | Line: 12", "Error: second | Line: 20",
                                "Syntax: third | Line: 0", "Exception: fourth"};
    ParsingErrorDialog dialog(nullptr, "title", errors);
    QListWidget* list = listOf(dialog);
    list->setCurrentRow(1);
    list->clearSelection();
    for (int row : {0, 2, 3})
        list->item(row)->setSelected(true);

    QApplication::clipboard()->setText("before");
    pressCopy(list);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Warning: first | Line: 12\nSyntax: third | Line: 0\nException: fourth\n");
}

TEST(ParsingErrorDialogTest, CopyKeysWithoutSelectionLeaveTheClipboard)
{
    ParsingErrorDialog dialog(nullptr, "title", {"Warning: first", "Error: second"});
    QListWidget* list = listOf(dialog);
    list->setCurrentRow(1);
    list->clearSelection();

    QApplication::clipboard()->setText("before");
    pressCopy(list);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    // Other keys reach the list.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(list, &up);
    EXPECT_EQ(list->currentRow(), 0);
}

TEST(ParsingErrorDialogTest, ShowParserErrorsRunsTheDialogOnlyWhenThereIsSomethingToShow)
{
    AnsweringPresenter presenter;
    Helpers::showParserErrors(nullptr, "nothing", {}, false);
    EXPECT_TRUE(presenter.presented().empty());

    // Forced, an empty list still shows its header.
    QString header;
    int rows = -1;
    presenter.answer(
        [&](QDialog& dialog)
        {
            header = dialog.findChild<QLabel*>("labelTitle")->text();
            rows = listOf(dialog)->count();
            dialog.accept();
            return dialog.result();
        });
    Helpers::showParserErrors(nullptr, "Errors in 'empty.flow'", {}, true);
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].className, "Bench::ParsingErrorDialog");
    EXPECT_EQ(presenter.presented()[0].title, "Detailed errors");
    EXPECT_EQ(header, "Errors in 'empty.flow'");
    EXPECT_EQ(rows, 0);

    presenter.answer(
        [&](QDialog& dialog)
        {
            rows = listOf(dialog)->count();
            return dialog.result();
        });
    Helpers::showParserErrors(nullptr, "two", {"Warning: a", "Error: b"}, false);
    EXPECT_EQ(rows, 2);
}

TEST(ParsingErrorDialogTest, AHiddenParentIsReplacedByNone)
{
    AnsweringPresenter presenter;
    QWidget parent;
    Helpers::showParserErrors(&parent, "hidden", {"Warning: a"}, false);
    parent.show();
    Helpers::showParserErrors(&parent, "shown", {"Warning: a"}, false);
    ASSERT_EQ(presenter.presented().size(), 2u);
    EXPECT_EQ(presenter.presented()[0].parent, nullptr);
    EXPECT_EQ(presenter.presented()[1].parent, &parent);
}

} // namespace
} // namespace Bench
