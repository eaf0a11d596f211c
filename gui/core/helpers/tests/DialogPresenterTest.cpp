// The dialog forms of the presenter, answered by the test presenter the way a
// user would answer the real dialogs.
#include "Bench/DialogPresenter.h"
#include "Bench/Testing/AnsweringPresenter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::AnsweringPresenter;

TEST(DialogPresenterTest, MessageBoxesGiveTheButtonClickedOrTheEscapeButton)
{
    AnsweringPresenter presenter;
    // The answer is set before the box opens, because question() returns only once the box is
    // closed.
    presenter.answerButton(QMessageBox::No);
    EXPECT_EQ(
        DialogPresenter::question(nullptr, "Save", "Save it?", QMessageBox::Yes | QMessageBox::No),
        QMessageBox::No);
    presenter.answerButton(QMessageBox::Yes);
    EXPECT_EQ(
        DialogPresenter::question(nullptr, "Save", "Save it?", QMessageBox::Yes | QMessageBox::No),
        QMessageBox::Yes);
    // Closed without a button: a box with Cancel answers Cancel, a lone Ok answers Ok.
    EXPECT_EQ(DialogPresenter::warning(nullptr, "W", "w", QMessageBox::Yes | QMessageBox::Cancel),
              QMessageBox::Cancel);
    EXPECT_EQ(DialogPresenter::critical(nullptr, "C", "c"), QMessageBox::Ok);

    // Two questions, the warning and the critical box, kept in the order shown; index 3 below is
    // therefore the critical one.
    ASSERT_EQ(presenter.presented().size(), 4u);
    const auto& first = presenter.presented().front();
    EXPECT_EQ(first.className, "QMessageBox");
    EXPECT_EQ(first.title, "Save");
    EXPECT_EQ(first.text, "Save it?");
    EXPECT_EQ(first.icon, QMessageBox::Question);
    EXPECT_EQ(first.buttons.size(), 2);
    EXPECT_EQ(presenter.presented()[3].icon, QMessageBox::Critical);
}

TEST(DialogPresenterTest, InputAndFileDialogsReturnNothingWhenRefused)
{
    AnsweringPresenter presenter;
    // Starts as true, so that the false checked below can only come from the call.
    bool ok = true;
    // Refusing gives an empty text, not the initial "Gain", so callers need ok to tell a refusal
    // from an empty entry.
    EXPECT_EQ(
        DialogPresenter::getText(nullptr, "Rename", "New name", QLineEdit::Normal, "Gain", &ok),
        "");
    EXPECT_FALSE(ok);
    presenter.answerText("Gain2");
    EXPECT_EQ(
        DialogPresenter::getText(nullptr, "Rename", "New name", QLineEdit::Normal, "Gain", &ok),
        "Gain2");
    EXPECT_TRUE(ok);
    // For an input dialog the recorded text is its label, not what was typed.
    EXPECT_EQ(presenter.presented().back().text, "New name");

    // A fresh folder, so demo.flow does not exist and there is nothing to confirm overwriting.
    QTemporaryDir folder;
    const QString path = folder.filePath("demo.flow");
    EXPECT_EQ(DialogPresenter::getSaveFileName(nullptr, "Save", folder.path(), "*.flow"), "");
    presenter.answerFile(path);
    EXPECT_EQ(DialogPresenter::getSaveFileName(nullptr, "Save", folder.path(), "*.flow"), path);

    // No answer was set, so the dialog is refused; an invalid colour is how that is told, and the
    // initial red is not given back.
    EXPECT_FALSE(DialogPresenter::getColor(Qt::red, nullptr, "Colour").isValid());
}

TEST(DialogPresenterTest, APresenterIsInPlaceOnlyForItsScope)
{
    // Addresses are compared, so the test is about which presenter is in place, not about equal
    // ones. Presenters nest like their scopes: the end of inner brings back outer, and the end of
    // outer brings back the one found here.
    DialogPresenter* outside = &DialogPresenter::current();
    {
        AnsweringPresenter outer;
        {
            AnsweringPresenter inner;
            EXPECT_EQ(&DialogPresenter::current(), &inner);
        }
        EXPECT_EQ(&DialogPresenter::current(), &outer);
    }
    EXPECT_EQ(&DialogPresenter::current(), outside);
}

} // namespace
} // namespace Bench
