// The desktop application.
#include "Bench/ApplicationLauncher.h"
#include "Bench/LauncherMain.h"

int main(int argc, char** argv)
{
    return Bench::Launcher::runMain(argc, argv, true, &Bench::Launcher::setApplicationIdentity,
                                    &Bench::Launcher::runApplication,
                                    Bench::Launcher::ApplicationUsage);
}
