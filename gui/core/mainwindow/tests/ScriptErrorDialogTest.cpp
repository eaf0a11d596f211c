// The script error dialog: call-stack rows, the source view of the selected
// frame, the copy key, which keys and buttons end it, and the external editor.
#include "Bench/ScriptErrorDialog.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/MarkedLines.h"
#include "Bench/Testing/UrlRecorder.h"
#include "QtUtil/TextEditorWidget.h"
#include "Util/Scripting/ScriptTrace.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <vector>

namespace Bench
{
namespace
{

using Testing::AnsweringPresenter;
using Util::Scripting::ScriptTrace;

// Builds call stacks by hand, passes them to a ScriptErrorDialog and checks its child widgets,
// which the fixture finds by type, text or tool tip. setCallStack fills the list and selects the
// first row, and the selected row decides what the source view shows and whether the edit button
// is enabled. Tests that depend on sizes or visibility must call show() first; the others work on
// the hidden dialog. The last two tests click the edit button, with and without an editor named in
// the environment.
ScriptTrace frame(int line, const char* function, const char* file, const char* source)
{
    ScriptTrace trace;
    trace._line = line;
    trace._function = function;
    trace._file = file;
    trace._source = source;
    return trace;
}

const char* const Source = "local x = 1\nlocal y = nil\nprint(x + y)\nreturn x\n";

class ScriptErrorDialogTest : public ::testing::Test
{
protected:
    ScriptErrorDialogTest()
        : _list(_dialog.findChild<QListWidget*>()), _splitter(_dialog.findChild<QSplitter*>()),
          _sourceView(_dialog.findChild<QtUtil::TextEditorWidget*>()),
          _source(_dialog.findChild<QsciScintilla*>())
    {
        // This button is told apart by its tool tip. If none matches, the pointer stays null and
        // SetUp stops the test.
        for (QPushButton* button : _dialog.findChildren<QPushButton*>())
            if (button->toolTip() == "Edit in external editor...")
                _editButton = button;
    }

    // The checks are here and not in the constructor because the ASSERT_ macros return from the
    // function, which a constructor does not allow. A fatal failure in SetUp also keeps the test
    // body from running with null pointers.
    void SetUp() override
    {
        ASSERT_NE(_list, nullptr);
        ASSERT_NE(_splitter, nullptr);
        ASSERT_NE(_sourceView, nullptr);
        ASSERT_NE(_source, nullptr);
        ASSERT_NE(_editButton, nullptr);
    }

    // Uses ADD_FAILURE because ASSERT_ macros cannot be used in a function that returns a value.
    // The failure names the text that was looked for.
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* button : _dialog.findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    // Offscreen, so that the splitter and the source view get real sizes.
    void show()
    {
        _dialog.resize(700, 500);
        _dialog.show();
        // Lets the pending show and layout events run, so that sizes are settled when the test
        // goes on.
        QCoreApplication::processEvents();
    }

    // The source view is in the second pane, and a collapsed pane has size 0. value(1) also gives
    // 0 if there is no second pane.
    bool sourceOpen() const { return _splitter->sizes().value(1) > 0; }

    QList<int> markedLines() const { return Testing::markedLines(*_source); }

    QWidget* callStackPanel() const { return _splitter->parentWidget(); }

    // Declared before the pointers below, because their initializers search it. It also owns the
    // widgets they point to, so the fixture deletes none of them.
    ScriptErrorDialog _dialog;
    QListWidget* _list;
    QSplitter* _splitter;
    QtUtil::TextEditorWidget* _sourceView;
    QsciScintilla* _source;
    QPushButton* _editButton = nullptr;
};

TEST_F(ScriptErrorDialogTest, FramesBecomeRowsWithTheirData)
{
    struct Case
    {
        ScriptTrace frame;
        const char* text;
        // In the three expected values below, an invalid QVariant means that the row must hold no
        // data for that role.
        QVariant line;
        QVariant file;
        QVariant source;
    };
    const Case cases[] = {
        {frame(3, "update()", "/scripts/main.lua", Source), "[0] /scripts/main.lua:update():3", 3,
         "/scripts/main.lua", Source},
        {frame(2, "<main>", "", Source), "[1] <main>:2", 2, QVariant(), Source},
        {frame(0, "<C>", "", ""), "[2] <C>", QVariant(), QVariant(), QVariant()},
        {frame(0, "run()", "/scripts/main.lua", Source), "[3] /scripts/main.lua:run()", QVariant(),
         QVariant(), QVariant()},
        {frame(7, "step()", "/scripts/é.lua", ""), "[4] /scripts/é.lua:step():7", QVariant(),
         QVariant(), QVariant()},
        {frame(-1, "<chunk>", "", Source), "[5] <chunk>", QVariant(), QVariant(), QVariant()},
    };
    std::vector<ScriptTrace> stack;
    for (const Case& c : cases)
        stack.push_back(c.frame);
    _dialog.setCallStack("lua", stack);

    ASSERT_EQ(_list->count(), int(stack.size()));
    for (int i = 0; i < _list->count(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        const QListWidgetItem* item = _list->item(i);
        // The expected text is UTF-8, which matters for the row with the accented file name.
        EXPECT_EQ(item->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(item->data(ScriptErrorDialog::TextRole).toString(), QString::fromUtf8(c.text));
        EXPECT_EQ(item->data(ScriptErrorDialog::LineRole), c.line);
        EXPECT_EQ(item->data(ScriptErrorDialog::FileRole), c.file);
        EXPECT_EQ(item->data(ScriptErrorDialog::SourceRole), c.source);
        // The width of -1 leaves the width open; only the row height of 25 is fixed.
        EXPECT_EQ(item->data(Qt::SizeHintRole).toSize(), QSize(-1, 25));
    }
    // Filling the list also selects its first row, which is what opens the source without a click.
    EXPECT_EQ(_list->currentRow(), 0);
    EXPECT_STREQ(_source->lexer()->metaObject()->className(), "QsciLexerLua");

    // A second stack replaces the first.
    _dialog.setCallStack("python", {frame(1, "f()", "", "")});
    EXPECT_EQ(_list->count(), 1);
    // The numbering starts again at 0 with the new stack.
    EXPECT_EQ(_list->item(0)->text(), "[0] f():1");
}

TEST_F(ScriptErrorDialogTest, CallStackPanelShowsOnlyForAStack)
{
    _dialog.setCallStack("lua", {});
    // isHidden() tells whether the panel itself was hidden. isVisible() would be false throughout
    // here, since the dialog is never shown.
    EXPECT_TRUE(callStackPanel()->isHidden());
    _dialog.setCallStack("lua", {frame(1, "<main>", "", "")});
    EXPECT_FALSE(callStackPanel()->isHidden());
    _dialog.setCallStack("lua", {});
    EXPECT_TRUE(callStackPanel()->isHidden());
    EXPECT_EQ(_list->count(), 0);
}

TEST_F(ScriptErrorDialogTest, SelectingAFrameOpensOrCollapsesItsSource)
{
    // Without real sizes the splitter could not tell an open source pane from a collapsed one.
    show();
    EXPECT_FALSE(sourceOpen());
    _dialog.setCallStack("lua", {frame(3, "update()", "/scripts/main.lua", Source),
                                 frame(5, "<C>", "", ""), frame(2, "<main>", "", Source)});
    // The first frame is current: its source is open with line 3 marked.
    EXPECT_TRUE(sourceOpen());
    EXPECT_EQ(_source->text(), Source);
    EXPECT_EQ(markedLines(), QList<int>{2});
    EXPECT_TRUE(_editButton->isEnabled());
    EXPECT_TRUE(_source->isReadOnly());

    _list->setCurrentRow(1);
    // A frame without source closes the pane and also clears the text, so nothing of the previous
    // frame remains.
    EXPECT_FALSE(sourceOpen());
    EXPECT_EQ(_source->text(), "");
    EXPECT_FALSE(_editButton->isEnabled());

    // Source without a file: shown, but nothing to open outside.
    _list->setCurrentRow(2);
    EXPECT_TRUE(sourceOpen());
    EXPECT_EQ(markedLines(), QList<int>{1});
    EXPECT_FALSE(_editButton->isEnabled());
}

TEST_F(ScriptErrorDialogTest, EditButtonFloatsInTheSourceViewCorner)
{
    show();
    QString longSource;
    // 200 lines of more than 150 characters each are too much for both sizes tried below, so both
    // scroll bars are needed.
    for (int i = 0; i < 200; ++i)
        longSource += QString("print(%1) -- %2\n").arg(i).arg(QString(150, 'x'));
    const std::string source = longSource.toStdString();
    _dialog.setCallStack("lua", {frame(3, "f()", "/a.lua", source.c_str())});
    // The second size checks that the button follows when the dialog is resized, not just where it
    // is first placed.
    for (const QSize& size : {QSize(700, 500), QSize(900, 700)})
    {
        _dialog.resize(size);
        QCoreApplication::processEvents();
        const QScrollBar* vertical = _sourceView->verticalScrollBar();
        const QScrollBar* horizontal = _sourceView->horizontalScrollBar();
        ASSERT_TRUE(vertical->isVisible());
        ASSERT_TRUE(horizontal->isVisible());
        // The position is measured from the right and bottom edges and moves inwards by the
        // thickness of each scroll bar. With a view 600 wide and a bar 14 wide, x is 600 - 30 - 14
        // - 5 = 551. That is why both bars have to be visible first.
        EXPECT_EQ(_editButton->pos(),
                  QPoint(_sourceView->width() - 30 - vertical->width() - 5,
                         _sourceView->height() - 30 - horizontal->height() - 5));
    }
}

TEST_F(ScriptErrorDialogTest, CopyKeyCopiesTitleMessageAndFrames)
{
    _dialog.setMessage("attempt to perform arithmetic on a nil value");
    _dialog.setCallStack(
        "lua", {frame(3, "update()", "/scripts/main.lua", Source), frame(0, "<C>", "", "")});
    // Known contents, so that a key that copies nothing is noticed.
    QApplication::clipboard()->setText("before");
    QTest::keyClick(&_dialog, Qt::Key_C, Qt::ControlModifier);
    // The title comes first, then the message, then the rows as the list shows them, each ending
    // with a line break.
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Scripting error\nattempt to perform arithmetic on a nil value\n"
              "[0] /scripts/main.lua:update():3\n[1] <C>\n");
}

TEST_F(ScriptErrorDialogTest, KeysDoNotEndTheDialog)
{
    show();
    // A plain QDialog closes on Escape and clicks its default button on Return or Enter, so the
    // dialog has to hold back these keys itself.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
    {
        QTest::keyClick(&_dialog, key);
        EXPECT_TRUE(_dialog.isVisible()) << key;
    }
}

TEST_F(ScriptErrorDialogTest, OnlyContinueAccepts)
{
    struct Case
    {
        const char* action;
        int result;
    };
    const Case cases[] = {{"Continue", QDialog::Accepted},
                          {"Abort", QDialog::Rejected},
                          {"close", QDialog::Rejected}};
    AnsweringPresenter presenter;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.action);
        // Set anew in each round, as one answer serves one exec(). The same dialog is used for all
        // three rounds.
        presenter.answer(
            [&](QDialog& dialog)
            {
                // Shown by hand, since the presenter calls this function in place of the dialog's
                // own exec(). Only then does the check for invisibility below prove that the
                // action closed it.
                dialog.show();
                if (QString(c.action) == "close")
                    dialog.close();
                else
                    button(c.action)->click();
                EXPECT_FALSE(dialog.isVisible());
                // Hands on the result that the dialog set itself, so exec() returns what a real
                // run would have returned.
                return dialog.result();
            });
        EXPECT_EQ(DialogPresenter::current().exec(_dialog), c.result);
    }

    EXPECT_FALSE(button("Continue")->isHidden());
    _dialog.setContinueButton(false);
    EXPECT_TRUE(button("Continue")->isHidden());
    // With Continue hidden, Abort has to be the default button.
    EXPECT_TRUE(button("Abort")->isDefault());
}

// The editor named by VISUAL gets "+line" and the file as two arguments.
TEST_F(ScriptErrorDialogTest, EditButtonStartsTheVisualEditorAtTheLine)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath("arguments.txt");
    const QString editor = folder.filePath("editor.sh");
    {
        QFile script(editor);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes its arguments one to a line into a ".part" file and then renames it,
        // so once the output file exists it is complete. arg() fills in each %1 and leaves the %s
        // for printf alone.
        script.write(
            QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1.part\"\nmv \"%1.part\" \"%1\"\n")
                .arg(output)
                .toUtf8());
        // Closed before it is run: this writes out buffered data, and Linux refuses to execute a
        // file that is still open for writing.
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    qputenv("VISUAL", editor.toUtf8());
    // Blanks and shell characters stay one argument; a relative path is made
    // absolute, so that it cannot read as an option.
    const QString file = "--cmd=touch x;$(touch y) z.lua";
    const std::string path = file.toStdString();
    _dialog.setCallStack("lua", {frame(12, "update()", path.c_str(), Source)});
    _editButton->click();
    qunsetenv("VISUAL");

    // The editor is a separate process, so its output appears some time after the click; the wait
    // ends as soon as the file is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(output); }, 20000));
    QFile arguments(output);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    // Exactly two lines show that the path arrived as one argument, in spite of its blanks, and
    // that nothing else was passed.
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()),
              "+12\n" + QDir::current().absoluteFilePath(file) + "\n");
}

TEST_F(ScriptErrorDialogTest, WithoutVisualTheDesktopOpensTheFile)
{
    // A VISUAL set in the environment of the test run would start that editor instead.
    qunsetenv("VISUAL");
    Testing::UrlRecorder recorder;
    // Sends file URLs to the recorder's "open" slot, so that no desktop program starts.
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    _dialog.setCallStack("lua", {frame(4, "f()", "/scripts/main.lua", Source)});
    _editButton->click();
    // Taken back before the recorder goes out of scope, since the registration would otherwise
    // outlive it.
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl::fromLocalFile("/scripts/main.lua")});
}

} // namespace
} // namespace Bench
