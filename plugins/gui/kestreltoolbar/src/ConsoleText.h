// Console lines of the tool bar's dialogs: tool output, paths and reasons
// are plain text, so markup in them is shown, never interpreted.
#pragma once

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace Bench
{

// A new paragraph at the end, in color, or the console's text colour
// when color is invalid; the console's own colour stays as it was.
inline void appendConsoleLine(QTextEdit* console, const QString& text,
                              const QColor& color = QColor())
{
    QTextCursor cursor(console->document());
    cursor.movePosition(QTextCursor::End);
    if (!console->document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(color.isValid() ? color : console->textColor());
    cursor.insertText(text, format);
}

} // namespace Bench
