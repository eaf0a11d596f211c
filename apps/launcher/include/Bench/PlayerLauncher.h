// The player's start-up, event loop and tidy-up, kept out of the executable's
// main so that tests run it in-process on their own application object. GUI
// thread only.
#pragma once

#include <QStringList>

namespace Bench
{
namespace Launcher
{

// Icon, names and version of the player; right after the application object exists.
void setPlayerIdentity();

// Plays the project named by the arguments (the program first); returns the
// exit code.
int runPlayer(const QStringList& arguments);

} // namespace Launcher
} // namespace Bench
