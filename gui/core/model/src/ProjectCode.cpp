#include "Bench/ProjectCode.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/PanelElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/SlideElement.h"

#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/ScriptProperty.h"

#include <QStringList>

#include <string>

namespace Bench
{

namespace
{

// Languages that run with the user's rights: Lua here, C in the C-code
// blocks' runner. A C text that only feeds the code generator is counted too:
// asking once more costs less than running a received program unasked.
bool runsHere(const Weft::Core::ScriptProperty& script)
{
    const std::string language = script.getLanguage();
    return language.empty() || language == "lua" || language == "C";
}

QString counted(int count, const char* one, const char* many)
{
    return QString("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

ProjectCode ProjectCode::of(const Project& project)
{
    ProjectCode code;
    code.add(project);
    for (const FilterManagerElement* flow : project.getFilterManagers())
        code.addBlocks(*flow);
    for (const SlideElement* slide : project.getSlides())
    {
        code.add(*slide);
        for (const PanelElement* panel : slide->getPanels())
            code.add(*panel);
    }
    return code;
}

ProjectCode ProjectCode::of(const FilterGroupElementBase& container)
{
    ProjectCode code;
    code.addBlocks(container);
    return code;
}

void ProjectCode::addBlocks(const FilterGroupElementBase& container)
{
    for (const FilterElement* block : container.getFilters())
        add(*block);
    for (const FilterGroupElement* group : container.getGroups())
        addBlocks(*group);
}

void ProjectCode::add(const ElementBase& element)
{
    for (const PropertyElement* child : element.getProperties())
    {
        const Weft::Core::AbstractProperty* property = child->getInternal();
        if (const auto* script = dynamic_cast<const Weft::Core::ScriptProperty*>(property))
        {
            // The exported script every new project gets defines empty callbacks.
            const std::string& text = script->get();
            if (runsHere(*script) && !text.empty() && text != Project::ExportedScriptTemplate)
                ++_scripts;
        }
        else if (const auto* file = dynamic_cast<const Weft::Core::FileNameProperty*>(property))
        {
            // A library file a block loads into this process.
            if (file->getFilter() == "*.so" && !file->get().empty())
                ++_libraries;
            // A flow file a composite block merges into the running flows.
            else if (file->isInput() && file->getFilter().find("*.core") != std::string::npos &&
                     !file->get().empty())
                ++_flowFiles;
        }
    }
}

QString ProjectCode::describe() const
{
    QStringList parts;
    if (_scripts > 0 || isEmpty())
        parts << counted(_scripts, "script", "scripts");
    if (_libraries > 0)
        parts << counted(_libraries, "native library", "native libraries");
    if (_flowFiles > 0)
        parts << counted(_flowFiles, "flow file", "flow files");
    const QString last = parts.takeLast();
    return parts.isEmpty() ? last : parts.join(", ") + " and " + last;
}

} // namespace Bench
