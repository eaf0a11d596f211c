// Where the GUI tests find the libraries the build makes only for them: a
// folder of their own, apart from the application folder, whose plug-ins the
// application loads.
#pragma once

#include <QString>

namespace Bench
{
namespace Testing
{

// The build's folder of test libraries.
QString testPluginFolder();
// A file in that folder, such as "WeftPluginPinTest-1.0.0.so".
QString testPluginPath(const QString& fileName);

} // namespace Testing
} // namespace Bench
