// The one failure guard of the GUI's commands: whatever the work
// throws ends the command with a warning box naming the activity, so no
// exception leaves a slot. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace Bench
{

class BENCH_CORE_API CommandGuard
{
public:
    // True when the work ran through; false after the box, whose text is the
    // context, ": " and the failure's text (the context alone is left out
    // when empty).
    static bool run(QWidget* parent, const QString& title, const QString& context,
                    const std::function<void()>& work);

    // A Poco exception's display text, a standard exception's what(), else
    // "Unknown error".
    static QString failureText(std::exception_ptr failure);
    // The box of a failure caught elsewhere.
    static void report(QWidget* parent, const QString& title, const QString& context,
                       std::exception_ptr failure);
};

} // namespace Bench
