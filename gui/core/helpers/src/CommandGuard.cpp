/*
 * Runs a piece of work and turns whatever it throws into a warning box, so that no exception of
 * the work reaches the caller; false tells that it failed.
 */
#include "Bench/CommandGuard.h"
#include "Bench/DialogPresenter.h"

#include "Util/System/ExceptionText.h"

namespace Bench
{

bool CommandGuard::run(QWidget* parent, const QString& title, const QString& context,
                       const std::function<void()>& work)
{
    try
    {
        work();
        return true;
    }
    catch (...)
    {
        report(parent, title, context, std::current_exception());
        return false;
    }
}

QString CommandGuard::failureText(std::exception_ptr failure)
{
    return QString::fromStdString(Util::System::describeException(failure, "Unknown error"));
}

void CommandGuard::report(QWidget* parent, const QString& title, const QString& context,
                          std::exception_ptr failure)
{
    const QString message = failureText(failure);
    // With the context "Load" and the failure "No file" the box reads "Load: No file".
    const QString text = context.isEmpty() ? message : context + ": " + message;
    // Failure texts carry file names and script messages: never read as markup.
    DialogPresenter::showPlainMessage(QMessageBox::Warning, parent, title, text);
}

} // namespace Bench
