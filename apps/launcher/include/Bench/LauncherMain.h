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

// Runs startUp on a new application object; 1 when the instance mutex cannot
// be made, before any window.
int runMain(int argc, char** argv, bool highDpi, Identity identity, StartUp startUp);

} // namespace Launcher
} // namespace Bench
