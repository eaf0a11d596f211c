/*
 * Wraps a QScintilla editor in a widget with a bar below it for the caret position and the size of
 * the selection. The constructor sets up fonts, margins and completion, then connects the editor's
 * signals to the slots that keep the bar and the line-number margin current. Callers of markLine
 * and goToLine count lines from 1, while setCurrentLine and the editor count from 0. Syntax
 * colouring and API completion depend on the lexer that setLanguage installs.
 */
#include "QtUtil/TextEditorWidget.h"

#include <Qsci/qsciapis.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerlua.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace QtUtil
{

namespace
{

const char* const FontFamily = "Consolas";
const int FontPointSize = 10;

// Divides by ten until one digit is left: 100 goes to 10 and then 1, which gives 3. Zero gives 1.
int decimalDigits(int number)
{
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

} // namespace

TextEditorWidget::TextEditorWidget(QWidget* parent)
    : QWidget(parent), _selectionColor(Qt::gray), _caretLineColor(232, 232, 255),
      _markerColor(QColor(Qt::red).lighter(180)), _pPositionLabel(new QLabel(this)),
      _pSelectionLabel(new QLabel(this)), _pEditor(new QsciScintilla(this))
{
    _pPositionLabel->setObjectName("labelEditorPosition");
    _pSelectionLabel->setObjectName("labelEditorSelection");

    auto* infoBar = new QFrame(this);
    infoBar->setObjectName("frameEditorInfo");
    // The application style sheet draws every border but the top one.
    infoBar->setProperty("QssBordersExcept", "TOP");
    auto* infoLayout = new QHBoxLayout(infoBar);
    infoLayout->setContentsMargins(4, 4, 4, 4);
    infoLayout->setSpacing(4);
    infoLayout->addWidget(_pPositionLabel);
    infoLayout->addStretch(1);
    infoLayout->addWidget(_pSelectionLabel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetMaximumSize);
    layout->addWidget(_pEditor);
    layout->addWidget(infoBar);

    // Names the font Qt should try where the first family is not installed, so that columns still
    // line up.
    QFont::insertSubstitution(FontFamily, "DejaVu Sans Mono");
    _font = QFont(FontFamily);
    _font.setFixedPitch(true);
    _font.setPointSize(FontPointSize);
    _pEditor->setFont(_font);
    _pEditor->setMarginsFont(_font);
    setFocusProxy(_pEditor);

    _pEditor->setMarginLineNumbers(0, true);
    _pEditor->setMarginWidth(0, "000");
    _pEditor->setMarginsForegroundColor(QColor(130, 134, 144));
    _pEditor->setMarginsBackgroundColor(QColor(228, 228, 228));
    // A one-pixel margin drawn in the foreground colour separates the numbers from the text.
    _pEditor->setMarginType(1, QsciScintilla::SymbolMarginDefaultForegroundColor);
    _pEditor->setMarginWidth(1, 1);
    _pEditor->SendScintilla(QsciScintilla::SCI_SETMARGINLEFT, 0, 3);

    _pEditor->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    _pEditor->setUnmatchedBraceForegroundColor(Qt::red);
    _pEditor->setCaretLineVisible(true);
    _pEditor->setCaretLineBackgroundColor(_caretLineColor);
    _pEditor->setSelectionBackgroundColor(_selectionColor);

    // The marker number comes from the editor, so it has to be defined before its colour can be
    // set. markLine uses the same number.
    _backgroundMarker = _pEditor->markerDefine(QsciScintilla::Background);
    _pEditor->setMarkerBackgroundColor(_markerColor, _backgroundMarker);

    _pEditor->setAutoCompletionSource(QsciScintilla::AcsAPIs);
    _pEditor->setAutoCompletionThreshold(3);
    auto* complete = new QAction(this);
    complete->setShortcut(QKeySequence("Ctrl+Space"));
    // The shortcut works only once the action belongs to a widget. It asks for completions on
    // demand, even before three characters are typed.
    addAction(complete);
    connect(complete, &QAction::triggered, _pEditor, &QsciScintilla::autoCompleteFromAPIs);
    _pEditor->setAutoIndent(true);

    connect(_pEditor, &QsciScintilla::linesChanged, this, &TextEditorWidget::onLinesChanged);
    connect(_pEditor, &QsciScintilla::selectionChanged, this,
            &TextEditorWidget::onSelectionChanged);
    connect(_pEditor, &QsciScintilla::cursorPositionChanged, this,
            &TextEditorWidget::onPositionChanged);
}

TextEditorWidget::~TextEditorWidget()
{
    // Text copied from the editor stays on the clipboard after the editor is gone.
    QClipboard* clipboard = QApplication::clipboard();
    // Clipboard content without text, such as an image, reads as empty here and is left alone;
    // writing the empty string back would wipe it.
    const QString text = clipboard->text();
    if (!text.isEmpty())
        clipboard->setText(text);
}

void TextEditorWidget::setReadOnly(bool readOnly)
{
    _pEditor->setReadOnly(readOnly);
}

QScrollBar* TextEditorWidget::verticalScrollBar() const
{
    return _pEditor->verticalScrollBar();
}

QScrollBar* TextEditorWidget::horizontalScrollBar() const
{
    return _pEditor->horizontalScrollBar();
}

void TextEditorWidget::clear()
{
    _pEditor->clear();
}

// Moves the highlight to a line counted from 1 and puts the caret at its start: markLine(5) marks
// index 4. A negative handle means that no line is marked yet.
void TextEditorWidget::markLine(int line)
{
    if (_markerHandle >= 0)
    {
        _pEditor->markerDeleteAll();
        _markerHandle = -1;
    }
    _markerHandle = _pEditor->markerAdd(line - 1, _backgroundMarker);
    setCurrentLine(line - 1);
}

void TextEditorWidget::setLanguage(const std::string& language)
{
    const QString name = QString::fromStdString(language).toLower();
    QsciLexer* lexer = nullptr;
    if (name == "c" || name == "cpp")
        lexer = new QsciLexerCPP(_pEditor, false);
    else if (name == "css")
        lexer = new QsciLexerCSS(_pEditor);
    else if (name == "lua")
        lexer = new QsciLexerLua(_pEditor);
    // An unknown language keeps whatever lexer was set before.
    if (!lexer)
        return;
    // The lexer's styles carry their own fonts and override the editor's, so the font is set again
    // here.
    lexer->setFont(QFont(FontFamily, FontPointSize));
    _pLexer = lexer;
    // The API object attaches itself to the lexer, which becomes its parent and so owns it.
    _pApis = new QsciAPIs(lexer);
    _pEditor->setLexer(lexer);
}

void TextEditorWidget::setCurrentLine(int iLine)
{
    _pEditor->setCursorPosition(iLine, 0);
}

void TextEditorWidget::onLinesChanged()
{
    // One is taken off here and two are added below, so the margin is one character wider than the
    // largest number: 99 lines give 1 and a width of three zeros, 100 lines give 2 and four zeros.
    const int digits = decimalDigits(_pEditor->lines()) - 1;
    if (digits == _lineDigits)
        return;
    _lineDigits = digits;
    _pEditor->setMarginWidth(0, (digits + 2) * QFontMetrics(_font).horizontalAdvance('0'));
}

void TextEditorWidget::setText(QString text)
{
    _pEditor->setText(text);
    onLinesChanged();
}

QString TextEditorWidget::text() const
{
    return _pEditor->text();
}

void TextEditorWidget::goToLine(int line)
{
    int target = line - 1;
    if (_pEditor->lines() < target)
        target = _pEditor->lines();
    if (target < 0)
        return;
    _pEditor->setFocus();
    _pEditor->ensureLineVisible(target);
    _pEditor->setSelection(target, 0, target, 0);
}

bool TextEditorWidget::findForward(const QString& text)
{
    // Searches for plain text, case-sensitive and not limited to whole words, and wraps at the
    // end. The two -1 values start at the caret, so repeated calls step from match to match.
    return _pEditor->findFirst(text, false, true, false, true, true, -1, -1, true);
}

void TextEditorWidget::searchNext(QString text)
{
    findForward(text);
}

void TextEditorWidget::replaceNext(QString original, QString replaced)
{
    // A selection that already equals the original, say one found by searchNext, is replaced as it
    // stands; searching first would skip it.
    if (_pEditor->selectedText() != original)
        findForward(original);
    // Only an occurrence of the original is replaced, never a selection the search left alone.
    if (original.isEmpty() || _pEditor->selectedText() != original)
        return;
    _pEditor->replaceSelectedText(replaced);
    findForward(original);
}

void TextEditorWidget::replaceAll(QString original, QString replaced)
{
    // Starts at the top and does not wrap, so the loop ends with the text. The search resumes
    // after the inserted text, so replacing a with aa in aba gives aabaa and not an endless loop.
    if (!_pEditor->findFirst(original, false, true, false, false, true, 0, 0, true))
        return;
    do
        _pEditor->replace(replaced);
    while (_pEditor->findNext());
}

void TextEditorWidget::onPositionChanged(int line, int col)
{
    _line = line + 1;
    _column = col + 1;
    _pPositionLabel->setText(QString("Ln : %1  |  Col : %2").arg(_line).arg(_column));
}

void TextEditorWidget::onSelectionChanged()
{
    // The length counts UTF-16 units, line breaks included. With nothing selected the old text
    // stays in the label, which is merely hidden.
    const bool selected = _pEditor->hasSelectedText();
    if (selected)
        _pSelectionLabel->setText(
            QString("(%1 chars selected)").arg(_pEditor->selectedText().length()));
    _pSelectionLabel->setVisible(selected);
}

} // namespace QtUtil
