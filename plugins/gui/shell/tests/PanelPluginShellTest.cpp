// The panel plug-in shell in plug-ins of its own, loaded as the application
// loads them: manifest, factories in the plug-in's order, the default style
// sheet, and an install that fails half-way.
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/TestPlugins.h"
#include "Bench/Testing/TestProject.h"
#include "QuillbenchVersion.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Names = std::vector<std::string>;

// Loads small panel plug-ins made for these tests and checks what the panel shell exports and
// registers. Helpers turn a short name into a library path and an unloaded plug-in element, and
// read back the type names of the factories a loaded element holds. The manifest is read straight
// from the library, while installing goes through the element's load() and unload().
class PanelPluginShellTest : public ::testing::Test
{
protected:
    PanelPluginElement* plugin(const char* name)
    {
        PanelPluginElement* element =
            project->createPanelPlugin(name, Weft::Core::ComponentVersion("1.0.0"));
        element->setPath(path(name));
        return element;
    }

    static QString path(const char* name)
    {
        // "ShellPanels" becomes "BenchPluginShellPanels-1.0.0.so"; the version here must match the
        // one plugin() asks for.
        return Testing::testPluginPath(QString("BenchPlugin") + name + "-1.0.0.so");
    }

    static Names types(const PanelPluginElement* element)
    {
        Names names;
        for (const PanelFactoryElement* factory : element->getFactories())
            names.push_back(factory->getElementName().toStdString());
        return names;
    }

    Testing::TestProject project{"PanelPluginShellTest"};
};

TEST_F(PanelPluginShellTest, TheManifestNamesThePluginAndThisGuiCore)
{
    // RTLD_NOW resolves the functions the library needs here, so a missing one fails the next line
    // with dlerror()'s text. RTLD_LOCAL keeps the entry points, which have the same names in every
    // plug-in, out of the global scope.
    void* library = dlopen(path("ShellPanels").toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(library) << dlerror();
    auto* manifest = reinterpret_cast<const char* (*)()>(dlsym(library, "pluginManifest"));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(std::string(manifest()), "manifest.version: 1.0\n"
                                       "plugin.name: ShellPanels\n"
                                       "plugin.version: 1.0.0\n"
                                       "bench.version: " QB_BENCH_VERSION "\n"
                                       "weft.version: " QB_WEFT_VERSION "\n");
    dlclose(library);
}

TEST_F(PanelPluginShellTest, InstallsOneFactoryPerClassInOrderAndTheDefaultStyleSheet)
{
    PanelPluginElement* element = plugin("ShellPanels");
    element->load();
    // The order is fixed: installPanels() folds over the comma operator, which runs from left to
    // right.
    EXPECT_EQ(types(element), (Names{"Dial", "Gauge"}));
    EXPECT_EQ(element->getDefaultStylesheet(), "QLabel { color: #336699; }\n");
    element->unload();
    // The second load registers the same type names again, which works only if unload() gave them
    // back.
    element->load();
    EXPECT_EQ(types(element), (Names{"Dial", "Gauge"}));
}

TEST_F(PanelPluginShellTest, ATypeNamedTwiceFailsTheInstallAndLeavesNothingInstalled)
{
    PanelPluginElement* element = plugin("ShellClash");
    const std::string failure =
        Testing::failureOf<Poco::ExistsException>([element] { element->load(); });
    // rfind() with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(failure.rfind("conflict name with ", 0), 0u) << failure;
    EXPECT_NE(failure.find("Dial"), std::string::npos) << failure;
    EXPECT_FALSE(element->isLoaded());
    // The plug-in that does install still can: nothing of the failed one is bound.
    PanelPluginElement* other = plugin("ShellPanels");
    // ShellPanels brings a Dial as well, so a Dial left over from the failed install would make
    // this load clash.
    other->load();
    EXPECT_EQ(types(other), (Names{"Dial", "Gauge"}));
}

} // namespace
} // namespace Bench
