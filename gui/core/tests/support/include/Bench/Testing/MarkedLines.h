// The 0-based lines of a QScintilla editor that carry any marker.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <QList>

namespace Bench
{
namespace Testing
{

inline QList<int> markedLines(const QsciScintilla& editor)
{
    QList<int> marked;
    for (int line = 0; line < editor.lines(); ++line)
        if (editor.markersAtLine(line) != 0)
            marked << line;
    return marked;
}

} // namespace Testing
} // namespace Bench
