// The player of finished projects.
#include "Bench/LauncherMain.h"
#include "Bench/PlayerLauncher.h"

int main(int argc, char** argv)
{
    return Bench::Launcher::runMain(argc, argv, false, &Bench::Launcher::setPlayerIdentity,
                                    &Bench::Launcher::runPlayer, Bench::Launcher::PlayerUsage);
}
