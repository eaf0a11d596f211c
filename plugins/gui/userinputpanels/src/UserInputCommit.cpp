/*
 * Runs the stores and scripts that user input starts, one at a time per guard flag, and turns a
 * Poco exception into an error box.
 */
#include "Bench/UserInputCommit.h"

#include "Bench/DialogPresenter.h"
#include "Bench/PanelBase.h"
#include "Bench/ScopedModifier.h"

#include <Poco/Exception.h>

#include <QObject>

namespace Bench
{
namespace UserInputCommit
{

bool guarded(bool& guard, const std::function<void()>& work)
{
    if (guard)
        return false;
    // Declared outside the try block, so the guard stays raised while the error box is open and
    // input arriving then is ignored.
    ScopedModifier<1> busy(guard);
    try
    {
        work();
        return true;
    }
    catch (const Poco::Exception& error)
    {
        DialogPresenter::showPlainMessage(QMessageBox::Warning, nullptr, QObject::tr("Error"),
                                          QString::fromStdString(error.displayText()));
        return false;
    }
}

bool commit(bool& guard, const PanelBase& panel, const std::function<void()>& store, bool runScript)
{
    return guarded(guard,
                   [&]
                   {
                       // Value is stored first so the script sees it; a refused store throws and
                       // the script is skipped.
                       if (store)
                           store();
                       if (runScript)
                           UserInputCommit::runScript(panel);
                   });
}

void runScript(const PanelBase& panel)
{
    panel.properties().get("Run").set();
}

} // namespace UserInputCommit
} // namespace Bench
