// A real project with the test device plug-in WeftPluginKXTEST loaded by
// path through its plug-in element, flows "Main" and "Other", and the
// helpers to place and link its blocks. Header only: for the GUI test
// programs, which link BenchTestSupport.
//
// Block types: "KXTEST" and "KXTESTLITE" (devices, one per flow),
// "TestSensor" ("SensorType" 1 at first), "CustomSensorDesigner",
// "AuxiliarySensorDesigner", "EventSink" (a plain block with input "in").
#pragma once

#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Testing/TestPlugins.h"
#include "Bench/Testing/TestProject.h"
#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"

#include <Poco/Exception.h>

#include <dlfcn.h>

#include <string>

namespace Bench
{
namespace Testing
{

class KxTestProject
{
public:
    explicit KxTestProject(const char* applicationName) : _project(applicationName)
    {
        _plugin = _project->createFilterPlugin("KXTEST", Weft::Core::ComponentVersion("1.0.0"));
        _plugin->setPath(pluginPath());
        _plugin->load();
        _main = _project->createFilterManager("Main");
        _other = _project->createFilterManager("Other");
    }
    ~KxTestProject()
    {
        _project->getFlowManager().stopFilterManagers();
        setConnectBehaviour("");
    }
    KxTestProject(const KxTestProject&) = delete;
    KxTestProject& operator=(const KxTestProject&) = delete;

    static QString pluginPath() { return testPluginPath("WeftPluginKXTEST-1.0.0.so"); }

    Project& project() const { return *_project; }
    FilterPluginElement* plugin() const { return _plugin; }
    FilterManagerElement* main() const { return _main; }
    FilterManagerElement* other() const { return _other; }

    // A block of the plug-in made by its container, enabled unless told.
    FilterElement* add(FilterGroupElementBase* container, const QString& name, const QString& type,
                       bool enabled = true) const
    {
        FilterElement* block = container->createFilter(name, _plugin->getFactory(type));
        if (enabled)
            block->enable();
        return block;
    }

    // Links the engine pins of two enabled blocks.
    static void link(const FilterElement* from, const std::string& output, const FilterElement* to,
                     const std::string& input)
    {
        from->getInternalFilter()->getOutputPin(output).addTarget(
            to->getInternalFilter()->getInputPin(input));
    }
    static void linkDevice(const FilterElement* device, const FilterElement* block)
    {
        link(device, "deviceHandle", block, "deviceHandle");
    }

    static Weft::Core::Filter& engine(const FilterElement* block)
    {
        return *block->getInternalFilter();
    }

    // How the device blocks connect: "" (KXTEST_CONNECT decides), "ok",
    // "fail:<text>", "sleep:<ms>".
    static void setConnectBehaviour(const char* behaviour)
    {
        const std::string path = pluginPath().toStdString();
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!library)
            return; // not loaded: nothing to tell
        using Setter = void (*)(const char*);
        auto setter = reinterpret_cast<Setter>(::dlsym(library, "kxtestSetConnectBehaviour"));
        if (setter)
            setter(behaviour);
        ::dlclose(library);
        if (!setter)
            throw Poco::NotFoundException("kxtestSetConnectBehaviour in " + path);
    }

private:
    TestProject _project;
    FilterPluginElement* _plugin = nullptr;
    FilterManagerElement* _main = nullptr;
    FilterManagerElement* _other = nullptr;
};

} // namespace Testing
} // namespace Bench
