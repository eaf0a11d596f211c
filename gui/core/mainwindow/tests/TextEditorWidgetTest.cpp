// The script text editor: its margin, information bar, navigation, search and
// replace, line marker and lexers, driven through the real QScintilla editor.
#include "QtUtil/TextEditorWidget.h"
#include "Bench/Testing/MarkedLines.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

#include <utility>

namespace QtUtil
{
namespace
{

QString linesText(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QString("line %1").arg(i);
    return lines.join('\n');
}

class TextEditorWidgetTest : public ::testing::Test
{
protected:
    TextEditorWidgetTest() : _editor(_widget.findChild<QsciScintilla*>()) {}

    void SetUp() override { ASSERT_NE(_editor, nullptr); }

    std::pair<int, int> caret() const
    {
        int line = -1;
        int index = -1;
        _editor->getCursorPosition(&line, &index);
        return {line, index};
    }

    // The line-number margin's width in widths of "0" of the editor font.
    double marginZeros() const
    {
        return double(_editor->marginWidth(0)) /
               QFontMetrics(_editor->font()).horizontalAdvance('0');
    }

    QList<int> markedLines() const { return Bench::Testing::markedLines(*_editor); }

    const QLabel* label(const char* name) const { return _widget.findChild<QLabel*>(name); }

    TextEditorWidget _widget;
    QsciScintilla* _editor;
};

TEST_F(TextEditorWidgetTest, LineNumberMarginFollowsTheDigitsOfTheLineCount)
{
    const std::pair<int, double> cases[] = {{9, 2}, {10, 3}, {99, 3}, {100, 4}, {1, 2}};
    for (const auto& [lines, zeros] : cases)
    {
        SCOPED_TRACE(lines);
        _widget.setText(linesText(lines));
        EXPECT_EQ(marginZeros(), zeros);
    }

    // A tenth line typed into nine widens the margin too.
    _widget.setText(linesText(9));
    _editor->append("\nline 10");
    EXPECT_EQ(_editor->lines(), 10);
    EXPECT_EQ(marginZeros(), 3);
}

TEST_F(TextEditorWidgetTest, EditorFontIsTheMonospacedSubstitute)
{
    EXPECT_EQ(_editor->font().family(), "Consolas");
    EXPECT_EQ(_editor->font().pointSize(), 10);
    EXPECT_EQ(QFontInfo(_editor->font()).family(), "DejaVu Sans Mono");
}

TEST_F(TextEditorWidgetTest, InformationBarShowsCaretAndSelection)
{
    // The editor reports caret moves when it updates its view.
    _widget.show();
    _widget.setText(linesText(5) + "\nabcdefghijklmnopqrstuvwxyz");
    _editor->setCursorPosition(2, 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(label("labelEditorPosition")->text(), "Ln : 3  |  Col : 5");

    const QLabel* selection = label("labelEditorSelection");
    _editor->setSelection(5, 2, 5, 14);
    EXPECT_EQ(selection->text(), "(12 chars selected)");
    EXPECT_FALSE(selection->isHidden());
    _editor->setSelection(5, 2, 5, 2);
    EXPECT_TRUE(selection->isHidden());
}

TEST_F(TextEditorWidgetTest, GoToLineTakesOneBasedLinesAndStopsAtTheEnd)
{
    struct Case
    {
        int line;
        std::pair<int, int> caret;
    };
    // Five lines, the last "line 5"; the caret starts on line 2 (0-based), column 3.
    const Case cases[] = {
        {0, {2, 3}}, {-4, {2, 3}}, {1, {0, 0}}, {4, {3, 0}}, {5, {4, 0}}, {99, {4, 6}},
    };
    _widget.setText(linesText(5));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        _editor->setCursorPosition(2, 3);
        _widget.goToLine(c.line);
        EXPECT_EQ(caret(), c.caret);
        EXPECT_FALSE(_editor->hasSelectedText());
    }
}

TEST_F(TextEditorWidgetTest, ReplaceAllReplacesEveryOccurrenceOnce)
{
    struct Case
    {
        const char* text;
        const char* original;
        const char* replaced;
        const char* expected;
    };
    const Case cases[] = {
        {"foo bar foo\nbaz foo", "foo", "qux", "qux bar qux\nbaz qux"},
        {"foo bar foo", "zap", "qux", "foo bar foo"},
        {"Foo foo FOO", "foo", "x", "Foo x FOO"},
        // The replacement holds the original: each occurrence is still replaced once.
        {"a b a", "a", "aa", "aa b aa"},
        {"foo bar", "", "x", "foo bar"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text + std::string(" / ") + c.original);
        _widget.setText(c.text);
        // Occurrences before the caret count as well.
        _editor->setCursorPosition(_editor->lines() - 1, 2);
        _widget.replaceAll(c.original, c.replaced);
        EXPECT_EQ(_editor->text(), c.expected);
    }
}

TEST_F(TextEditorWidgetTest, ReplaceNextReplacesOneOccurrenceAndSelectsTheNext)
{
    _widget.setText("foo bar foo bar foo");
    _editor->setCursorPosition(0, 1);
    _widget.replaceNext("foo", "X");
    EXPECT_EQ(_editor->text(), "foo bar X bar foo");
    EXPECT_EQ(_editor->selectedText(), "foo");
    int line = 0, from = 0, lineTo = 0, to = 0;
    _editor->getSelection(&line, &from, &lineTo, &to);
    EXPECT_EQ(from, 14);

    // The search wraps round to the start.
    _widget.replaceNext("foo", "X");
    _widget.replaceNext("foo", "X");
    EXPECT_EQ(_editor->text(), "X bar X bar X");

    // A selected occurrence is replaced even without an earlier search.
    _widget.setText("foo bar");
    _editor->setSelection(0, 0, 0, 3);
    _widget.replaceNext("foo", "X");
    EXPECT_EQ(_editor->text(), "X bar");

    // A search that finds nothing replaces nothing, whatever is selected.
    _editor->setSelection(0, 2, 0, 5);
    _widget.replaceNext("zap", "X");
    EXPECT_EQ(_editor->text(), "X bar");
}

TEST_F(TextEditorWidgetTest, SearchNextSelectsTheNextMatchAndWraps)
{
    _widget.setText("one two one two");
    _editor->setCursorPosition(0, 5);
    const int expected[] = {8, 0, 8};
    for (int from : expected)
    {
        _widget.searchNext("one");
        int line = 0, start = 0, lineTo = 0, end = 0;
        _editor->getSelection(&line, &start, &lineTo, &end);
        EXPECT_EQ(start, from);
        EXPECT_EQ(end, from + 3);
    }
}

TEST_F(TextEditorWidgetTest, MarkLineLeavesOnlyTheLastLineMarked)
{
    _widget.setText(linesText(10));
    _widget.markLine(5);
    EXPECT_EQ(markedLines(), QList<int>{4});
    _widget.markLine(8);
    EXPECT_EQ(markedLines(), QList<int>{7});
    EXPECT_EQ(caret(), std::make_pair(7, 0));
}

TEST_F(TextEditorWidgetTest, LanguageNamesChooseTheLexer)
{
    EXPECT_EQ(_editor->lexer(), nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"LUA", "QsciLexerLua"}, {"cobol", "QsciLexerLua"}, {"Cpp", "QsciLexerCPP"},
        {"css", "QsciLexerCSS"}, {"c", "QsciLexerCPP"},     {"", "QsciLexerCPP"},
    };
    for (const auto& [name, lexer] : cases)
    {
        SCOPED_TRACE(name);
        _widget.setLanguage(name);
        ASSERT_NE(_editor->lexer(), nullptr);
        EXPECT_STREQ(_editor->lexer()->metaObject()->className(), lexer);
        EXPECT_EQ(_editor->lexer()->font(0).family(), "Consolas");
        EXPECT_NE(_editor->lexer()->apis(), nullptr);
    }
}

} // namespace
} // namespace QtUtil
