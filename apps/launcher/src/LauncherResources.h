// What both launchers set up the same way: the images of this static
// library, registered once, and the process identity.
#pragma once

namespace Bench
{
namespace Launcher
{

void initLauncherResources();

// Icon, application name, organisation and version; the names place the
// settings store.
void setProcessIdentity(const char* applicationName, const char* icon);

} // namespace Launcher
} // namespace Bench
