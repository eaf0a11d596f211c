/*
 * Shows a caught failure in a box through the current DialogPresenter, and answers whether a
 * command-line script may run; ending the program is left to the caller, which returns the exit
 * code.
 */
#include "LaunchFailure.h"

#include "Bench/DialogPresenter.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/ExceptionText.h"

#include <QMessageBox>

#include <iostream>

namespace Bench
{
namespace Launcher
{

void showFatalError(QWidget* parent, std::exception_ptr failure)
{
    // An exception_ptr lets a catch (...) block hand over a failure of any type.
    const QString text =
        QString::fromStdString(Util::System::describeException(failure, "Unknown error"));
    QMessageBox box(QMessageBox::Critical, "Fatal error", text, QMessageBox::Ok, parent);
    DialogPresenter::current().exec(box);
}

bool mayRunCommandLineScript()
{
    if (Util::System::CodeTrust::isTrusted())
        return true;
    std::cerr << "The command line script does not run: the project is not trusted (start with "
                 "--trust)"
              << std::endl;
    return false;
}

} // namespace Launcher
} // namespace Bench
