// A real project with the pin test plug-in loaded through its plug-in
// element, help documents for it in a temporary application folder (one
// device block that is a sensor, asynchronous properties, "Gain" as the main
// property of FilterPinList, one embeddable block that runs embedded only,
// one that runs on both, two with icons: one the icon font has, one it lacks,
// the count properties of numbered pins), the flow element "Main" and a
// second flow "Other" for links across flows.
#pragma once

#include "Weft/Core/FilterManager.h"

#include "Bench/FilterElement.h"
#include "Bench/Testing/TestProject.h"
#include "Bench/Testing/WarningCapture.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{

class FilterFactoryElement;
class FilterGroupElementBase;
class FilterManagerElement;
class FilterPluginElement;

namespace Testing
{

class PinTestProject
{
public:
    explicit PinTestProject(const char* applicationName);
    // With a help document of the test's own for the pin test plug-in.
    PinTestProject(const char* applicationName, const char* help);
    ~PinTestProject();

    // A disabled block of the 1.0.0 plug-in in Main, announced there.
    std::unique_ptr<FilterElement> block(const QString& name,
                                         const QString& type = "FilterPinList");
    // A block of the 1.0.0 plug-in made by its container, enabled unless told.
    FilterElement* add(FilterGroupElementBase* container, const QString& name,
                       const QString& type = "FilterPinList", bool enabled = true);
    FilterFactoryElement* factory(const QString& type) const;
    Project* project() const { return _project.get(); }
    // The application folder the help engines read, with its "help" folder.
    QString applicationPath() const { return _application.path(); }
    FilterPluginElement* plugin() const { return _plugin; }
    // The library file of a version of the pin test plug-in.
    static QString pluginPath(const QString& version);
    // Another version of the pin test plug-in, loaded.
    FilterPluginElement* loadPlugin(const QString& version);
    // The flows made at the start; stale once a test removes them.
    FilterManagerElement* flow() const { return _flow; }
    FilterManagerElement* otherFlow() const { return _otherFlow; }
    Weft::Core::FilterManager& main() const;
    Weft::Core::FilterManager& other() const;
    // Both flows, with no pause between passes.
    void startFlows();

private:
    QTemporaryDir _application;
    TestProject _project;
    FilterPluginElement* _plugin = nullptr;
    FilterManagerElement* _flow = nullptr;
    FilterManagerElement* _otherFlow = nullptr;
};

} // namespace Testing
} // namespace Bench
