#include "Bench/KestrelDialogs.h"

#include "Bench/BuildConfigDialog.h"
#include "Bench/BuildDialog.h"
#include "Bench/BuildThread.h"
#include "Bench/DebugDialog.h"
#include "Bench/FlashDialog.h"
#include "Bench/KestrelToolbar.h"

namespace Bench
{

KestrelDialogs::~KestrelDialogs() = default;

std::unique_ptr<QDialog> KestrelDialogs::makeBuildConfigDialog(BuildConfiguration& configuration,
                                                               QWidget* parent)
{
    return std::make_unique<BuildConfigDialog>(&configuration, parent);
}

std::unique_ptr<QDialog> KestrelDialogs::makeBuildDialog(BuildConfiguration& configuration,
                                                         KestrelToolbar& toolbar)
{
    auto dialog = std::make_unique<BuildDialog>(&configuration, &toolbar);
    // Connected before the dialog shows, which starts the build.
    QObject::connect(dialog->getBuildThread(), &BuildThread::fileGenerated, &toolbar,
                     &KestrelToolbar::onFileGenerated);
    return dialog;
}

std::unique_ptr<QDialog> KestrelDialogs::makeFlashDialog(BuildConfiguration& configuration,
                                                         FilterElement* device, bool autoStart,
                                                         QWidget* parent)
{
    return std::make_unique<FlashDialog>(&configuration, device, autoStart, parent);
}

std::unique_ptr<QDialog> KestrelDialogs::makeDebugDialog(BuildConfiguration& configuration,
                                                         BuildDebugger* debugger, QWidget* parent)
{
    return std::make_unique<DebugDialog>(&configuration, debugger, parent);
}

KestrelDialogs*& KestrelDialogs::installed()
{
    static KestrelDialogs* dialogs = nullptr;
    return dialogs;
}

KestrelDialogs& KestrelDialogs::current()
{
    static KestrelDialogs standard;
    KestrelDialogs* dialogs = installed();
    return dialogs ? *dialogs : standard;
}

ScopedKestrelDialogs::ScopedKestrelDialogs(KestrelDialogs& dialogs)
    : _previous(KestrelDialogs::installed())
{
    KestrelDialogs::installed() = &dialogs;
}

ScopedKestrelDialogs::~ScopedKestrelDialogs()
{
    KestrelDialogs::installed() = _previous;
}

} // namespace Bench
