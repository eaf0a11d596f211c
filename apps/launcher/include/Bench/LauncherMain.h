// What both executables' main functions share: the instance mutex, the
// application object and the process identity around a start-up function.
#pragma once

#include <QStringList>

namespace Bench
{
namespace Launcher
{

using Identity = void (*)();
using StartUp = int (*)(const QStringList& arguments);

// The usage texts of the desktop application and of the player.
extern const char* const ApplicationUsage;
extern const char* const PlayerUsage;

// Runs startUp on a new application object; 1 when the instance mutex cannot
// be made, before any window. With "--help" or "-h" (before a lone "--")
// only prints usage and returns 0, before any application object: no
// display is needed.
int runMain(int argc, char** argv, bool highDpi, Identity identity, StartUp startUp,
            const char* usage);

} // namespace Launcher
} // namespace Bench
