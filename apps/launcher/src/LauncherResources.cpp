/*
 * Registers the images and sets the application's icon and names. The registration comes first in
 * setProcessIdentity because the icon is read from those images.
 */
#include "LauncherResources.h"

#include "Bench/BenchVersion.h"

#include <QApplication>
#include <QIcon>
#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initResources()
{
    Q_INIT_RESOURCE(launcher);
}

namespace Bench
{
namespace Launcher
{

void initLauncherResources()
{
    // A static local is initialised once, so later calls register nothing; the comma expression
    // runs initResources and yields true.
    static const bool done = (initResources(), true);
    (void)done;
}

void setProcessIdentity(const char* applicationName, const char* icon)
{
    initLauncherResources();
    QApplication::setWindowIcon(QIcon(icon));
    QCoreApplication::setApplicationName(applicationName);
    QCoreApplication::setOrganizationName("Veltrion");
    QCoreApplication::setOrganizationDomain("veltrion.example");
    QCoreApplication::setApplicationVersion(BenchVersionName());
}

} // namespace Launcher
} // namespace Bench
