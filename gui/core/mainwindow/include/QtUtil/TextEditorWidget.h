// A source-code view and editor on QScintilla: line numbers, a lexer chosen by
// language, one highlighted line and a bar with the caret position and the
// selection size. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <string>

class QLabel;
class QScrollBar;
class QsciAPIs;
class QsciLexer;
class QsciScintilla;

namespace QtUtil
{

class BENCH_CORE_API TextEditorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TextEditorWidget(QWidget* parent = nullptr);
    ~TextEditorWidget() override;

    void setReadOnly(bool readOnly);
    QScrollBar* verticalScrollBar() const;
    QScrollBar* horizontalScrollBar() const;
    void clear();
    // Highlights the 1-based line, the only one highlighted, and puts the caret at its start.
    void markLine(int line);
    // "c", "cpp", "css" or "lua" in any case; any other name keeps the current lexer.
    void setLanguage(const std::string& language);
    QString text() const;

public slots:
    // 0-based line.
    void setCurrentLine(int iLine);
    void onLinesChanged();
    void setText(QString text);
    // 1-based line; beyond the end goes to the end of the text.
    void goToLine(int line);
    void searchNext(QString text);
    void replaceNext(QString original, QString replaced);
    void replaceAll(QString original, QString replaced);

protected slots:
    void onPositionChanged(int line, int col);
    void onSelectionChanged();

private:
    bool findForward(const QString& text);

    int _backgroundMarker;
    int _markerHandle = -1;
    int _lineDigits = -1;
    int _line = -1;
    int _column = -1;
    QColor _selectionColor;
    QColor _caretLineColor;
    QColor _markerColor;
    QLabel* _pPositionLabel;
    QLabel* _pSelectionLabel;
    QFont _font;
    QsciScintilla* _pEditor;
    QsciLexer* _pLexer = nullptr;
    QsciAPIs* _pApis = nullptr;
};

} // namespace QtUtil
