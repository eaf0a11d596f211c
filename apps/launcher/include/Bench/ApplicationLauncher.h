// The desktop application's start-up, event loop and tidy-up, kept out of
// the executable's main so that tests run it in-process on their own
// application object. GUI thread only.
#pragma once

#include <QStringList>

namespace Bench
{
namespace Launcher
{

// Icon, names and version of the desktop application; right after the
// application object exists.
void setApplicationIdentity();

// Runs the desktop application on the existing application object with the
// process arguments (the program first); returns the exit code.
int runApplication(const QStringList& arguments);

} // namespace Launcher
} // namespace Bench
