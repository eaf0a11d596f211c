/*
 * Builds paths to test plugins from a folder fixed at compile time by TEST_PLUGIN_FOLDER.
 */
#include "Bench/Testing/TestPlugins.h"

namespace Bench
{
namespace Testing
{

QString testPluginFolder()
{
    return QStringLiteral(TEST_PLUGIN_FOLDER);
}

QString testPluginPath(const QString& fileName)
{
    return testPluginFolder() + "/" + fileName;
}

} // namespace Testing
} // namespace Bench
