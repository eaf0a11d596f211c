// A real project with the pin test plug-in loaded through its plug-in
// element, help documents for it in a temporary application folder (one
// device block, one asynchronous property), the flow element "Main" and a
// second flow "Other" for links across flows.
#pragma once

// Before the Qt headers: the engine's graph has members named like Qt's keywords.
#include "Weft/Core/FilterManager.h"

#include "Bench/FilterElement.h"
#include "Bench/Testing/TestProject.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{

class FilterManagerElement;
class FilterPluginElement;

namespace Testing
{

class PinTestProject
{
public:
    explicit PinTestProject(const char* applicationName);
    ~PinTestProject();

    // A disabled block of the 1.0.0 plug-in in Main, announced there.
    std::unique_ptr<FilterElement> block(const QString& name,
                                         const QString& type = "FilterPinList");
    Project* project() const { return _project.get(); }
    FilterPluginElement* plugin() const { return _plugin; }
    // Another version of the pin test plug-in, loaded.
    FilterPluginElement* loadPlugin(const QString& version);
    FilterManagerElement* flow() const { return _flow; }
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

// Collects the Qt warnings written while it exists.
class WarningCapture
{
public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    std::vector<std::string> texts;
};

} // namespace Testing
} // namespace Bench
