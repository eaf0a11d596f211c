/*
 * Registers version 1.0.0 of the test panels plugin in a project and loads it from the given
 * folder; the path has to be set before load().
 */
#include "Bench/Testing/TestPanelsPlugin.h"

#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"

#include "Weft/Core/ComponentVersion.h"

namespace Bench
{
namespace Testing
{

PanelPluginElement* loadTestPanels(Project* project, const QString& folder)
{
    PanelPluginElement* plugin =
        project->createPanelPlugin("TestPanels", Weft::Core::ComponentVersion("1.0.0"));
    plugin->setPath(folder + "/BenchPluginTestPanels-1.0.0.so");
    plugin->load();
    return plugin;
}

} // namespace Testing
} // namespace Bench
