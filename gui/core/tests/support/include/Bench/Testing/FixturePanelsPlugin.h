// The GUI test plug-in (FixturePanels 1.0.0: "Label", "Box" and "Button"
// panels) loaded into a project from the folder the build puts it in.
#pragma once

#include <QString>

namespace Bench
{

class PanelPluginElement;
class Project;

namespace Testing
{

PanelPluginElement* loadFixturePanels(Project* project, const QString& folder);

} // namespace Testing
} // namespace Bench
