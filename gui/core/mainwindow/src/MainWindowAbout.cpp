/*
 * Creates the About dialog on the stack and runs it through the current DialogPresenter.
 */
#include "Bench/AboutDialog.h"
#include "Bench/DialogPresenter.h"
#include "Bench/MainWindow.h"

namespace Bench
{

void MainWindow::onActionAboutTriggered()
{
    AboutDialog dialog(this);
    DialogPresenter::current().exec(dialog);
}

} // namespace Bench
