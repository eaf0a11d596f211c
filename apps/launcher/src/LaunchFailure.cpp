#include "LaunchFailure.h"

#include "Bench/DialogPresenter.h"

#include "Util/System/ExceptionText.h"

#include <QMessageBox>

namespace Bench
{
namespace Launcher
{

void showFatalError(QWidget* parent, std::exception_ptr failure)
{
    const QString text =
        QString::fromStdString(Util::System::describeException(failure, "Unknown error"));
    QMessageBox box(QMessageBox::Critical, "Fatal error", text, QMessageBox::Ok, parent);
    DialogPresenter::current().exec(box);
}

} // namespace Launcher
} // namespace Bench
