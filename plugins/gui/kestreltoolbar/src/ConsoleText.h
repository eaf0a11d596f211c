// Console lines of the tool bar's dialogs: tool output, paths and reasons
// are plain text, so markup in them is shown, never interpreted.
#pragma once

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace Bench
{

// A new paragraph at the end, in the console's current text colour.
inline void appendConsoleLine(QTextEdit* console, const QString& text)
{
    QTextCursor cursor(console->document());
    cursor.movePosition(QTextCursor::End);
    if (!console->document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(console->textColor());
    cursor.insertText(text, format);
}

} // namespace Bench
