// Readable failure output for Qt texts in GoogleTest (found by argument-
// dependent lookup, so it lives beside QString in the global namespace).
#pragma once

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
