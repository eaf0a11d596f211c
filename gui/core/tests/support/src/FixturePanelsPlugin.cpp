/*
 * Creates the FixturePanels plug-in element and loads its library from the given folder; the
 * version stands in both the element and the file name, so change them together.
 */
#include "Bench/Testing/FixturePanelsPlugin.h"

#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"

#include "Weft/Core/ComponentVersion.h"

namespace Bench
{
namespace Testing
{

PanelPluginElement* loadFixturePanels(Project* project, const QString& folder)
{
    PanelPluginElement* plugin =
        project->createPanelPlugin("FixturePanels", Weft::Core::ComponentVersion("1.0.0"));
    plugin->setPath(folder + "/BenchPluginFixturePanels-1.0.0.so");
    plugin->load();
    return plugin;
}

} // namespace Testing
} // namespace Bench
