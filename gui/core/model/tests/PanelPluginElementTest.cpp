// GUI plug-in elements with real GUI plug-in libraries built by the tests:
// the manifest's version rule, installing panel factories through the panel
// installer, a required panel type the library lacks, unloading and
// reloading under panels, and who deletes a factory the installer refuses.
// The CheckPanels library writes "install " and "~<type> " into its
// element's default style sheet when it installs and deletes factories.
#include "PluginTestSupport.h"

#include "Bench/PluginLibrary.h"
#include "Bench/PluginPanelInstaller.h"
#include "Bench/Project.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/TestProject.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Bench
{
namespace
{

using Testing::failureOf;
using Testing::TestInstance;
using Weft::Core::ComponentVersion;

class PanelPluginElementTest : public ::testing::Test
{
protected:
    PanelPluginElementTest()
    {
        plugin = project->createPanelPlugin("CheckPanels", ComponentVersion("1.0.0"));
    }

    void use(const char* variant)
    {
        plugin->setPath(Testing::fixturePath(variant, "BenchPluginCheckPanels-1.0.0.so"));
    }

    QStringList factories() const
    {
        QStringList list;
        for (const PanelFactoryElement* factory : plugin->getFactories())
            list << factory->getElementName() +
                        (factory->getImpl() ? "=" + QString(factory->getImpl()->getType()) : "");
        return list;
    }

    const std::string& trace() const { return plugin->getDefaultStylesheet(); }

    Testing::TestProject project{"PanelPluginElementTest"};
    PanelPluginElement* plugin = nullptr;
};

TEST_F(PanelPluginElementTest, LoadingInstallsThePanelFactories)
{
    use("good");
    EXPECT_EQ(plugin->getLibraryName(), "BenchPluginCheckPanels-1.0.0.so");
    plugin->load();
    EXPECT_TRUE(plugin->isLoaded());
    EXPECT_EQ(factories(), (QStringList{"Gauge=Gauge", "Dial=Dial"}));
    EXPECT_EQ(trace(), "install ");
    EXPECT_EQ(failureOf<Poco::IllegalStateException>([&] { plugin->createFactory("Knob"); }),
              "Unable to register factory Knob into panel plugin 'CheckPanels-1.0.0': already "
              "loaded!");

    plugin->unload();
    EXPECT_FALSE(plugin->isLoaded());
    EXPECT_EQ(trace(), "install ~Gauge ~Dial ");
    EXPECT_TRUE(plugin->getFactories().isEmpty());
}

TEST_F(PanelPluginElementTest, TheManifestVersionMustBeOurs)
{
    struct Case
    {
        const char* variant;
        const char* failure; // empty when accepted
    };
    const Case cases[] = {
        {"good", ""},
        {"rc2", ""},
        {"newer", "panel plugin 'CheckPanels-1.0.0' is not compatible with this version!"},
        {"empty", "Missing manifest for plugin CheckPanels!"},
        {"nokey", "bench.version"},
    };
    for (const Case& c : cases)
    {
        plugin->setDefaultStylesheet(std::string());
        use(c.variant);
        std::string failure;
        try
        {
            plugin->load();
        }
        catch (const Poco::Exception& e)
        {
            failure = e.message();
        }
        if (*c.failure == '\0')
        {
            EXPECT_EQ(failure, "") << c.variant;
            EXPECT_TRUE(plugin->isLoaded()) << c.variant;
            EXPECT_EQ(trace(), "install ") << c.variant;
            plugin->unload();
        }
        else
        {
            EXPECT_NE(failure.find(c.failure), std::string::npos) << c.variant << ": " << failure;
            EXPECT_FALSE(plugin->isLoaded()) << c.variant;
            // Refused before installPlugin ran.
            EXPECT_EQ(trace(), "") << c.variant;
        }
        EXPECT_TRUE(plugin->getFactories().isEmpty()) << c.variant;
    }
}

// Two factories of one panel type: the load fails with the conflict, and
// each factory object is deleted exactly once: the refused one by the
// installer at once, the bound one when the failed load uninstalls.
TEST_F(PanelPluginElementTest, AConflictingPanelTypeFailsTheLoad)
{
    use("duplicate");
    EXPECT_EQ(failureOf<Poco::ExistsException>([&] { plugin->load(); }),
              "conflict name with panel factory 'Gauge': already registered!");
    EXPECT_FALSE(plugin->isLoaded());
    EXPECT_EQ(trace(), "install ~Gauge ~Gauge ");
    for (const PanelFactoryElement* factory : plugin->getFactories())
        EXPECT_EQ(factory->getImpl(), nullptr);

    use("good");
    plugin->load();
    EXPECT_EQ(factories(), (QStringList{"Gauge=Gauge", "Dial=Dial"}));
}

TEST_F(PanelPluginElementTest, UnloadingKeepsUsedFactoriesAndReloadingEnablesTheirPanels)
{
    use("good");
    plugin->load();
    auto panel = std::make_unique<TestInstance>(plugin->getFactory("Dial"));
    panel->enable();
    EXPECT_EQ(panel->panelType(), "Dial");

    EXPECT_EQ(failureOf<Poco::IllegalStateException>(
                  [&] { plugin->getFactory("Dial")->updateImpl(nullptr); }),
              "Cannot change implementation of panel factory 'Dial' because it is still used by "
              "item 'instance'");
    EXPECT_NE(plugin->getFactory("Dial")->getImpl(), nullptr);

    plugin->unload();
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_EQ(factories(), QStringList{"Dial"});

    // A build without the used type is refused; it uninstalls what it bound.
    use("reduced");
    plugin->setDefaultStylesheet(std::string());
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { plugin->load(); }),
              "Cannot load panel plugin 'CheckPanels-1.0.0' because panel factory 'Dial' is "
              "missing");
    EXPECT_FALSE(plugin->isLoaded());
    EXPECT_EQ(trace(), "install ~Gauge ");
    EXPECT_FALSE(panel->isEnabled());

    use("good");
    plugin->load();
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_EQ(panel->panelType(), "Dial");
    EXPECT_EQ(factories(), (QStringList{"Dial=Dial", "Gauge=Gauge"}));

    // Removing a plug-in in use is refused; without its panels it unloads.
    EXPECT_THROW(project->removePanelPlugin(plugin), Poco::IllegalStateException);
    panel.reset();
    project->removePanelPlugin(plugin);
    EXPECT_TRUE(project->getPanelPlugins().isEmpty());
}

TEST_F(PanelPluginElementTest, ALibraryWithoutTheEntryPointsIsRefused)
{
    const QString blocks = Testing::fixturePath("full", "WeftPluginCheckBlocks-1.0.0.so");
    EXPECT_EQ(
        failureOf<Poco::NotFoundException>([&] { PluginLibrary library(blocks.toStdString()); }),
        "installPlugin");
    EXPECT_THROW(PluginLibrary library("/nowhere/BenchPluginX-1.0.0.so"),
                 Poco::LibraryLoadException);

    plugin->setPath(Testing::fixturePath("none", "BenchPluginCheckPanels-1.0.0.so"));
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { plugin->load(); }),
              "Cannot find the library file for panel plugin 'CheckPanels-1.0.0'");
}

TEST_F(PanelPluginElementTest, PluginKinds)
{
    struct Case
    {
        const char* name;
        PanelPluginElement::PluginType type;
    };
    const Case cases[] = {
        {"Lua", PanelPluginElement::ScriptEnginePlugin},
        {"ScriptPanels", PanelPluginElement::PanelPlugin},
        {"BasicPanels", PanelPluginElement::PanelPlugin},
        {"myPANELs", PanelPluginElement::PanelPlugin},
        {"FlowDock", PanelPluginElement::ToolPlugin},
        {"lua", PanelPluginElement::ToolPlugin},
    };
    for (const Case& c : cases)
    {
        PanelPluginElement element(c.name, ComponentVersion("1.0.0"));
        EXPECT_EQ(element.getPluginType(), c.type) << c.name;
    }
    PanelPluginElement lua("Lua", ComponentVersion("1.0.0"));
    EXPECT_FALSE(
        lua.isCompatibleWith(PanelPluginElement::PanelPlugin | PanelPluginElement::ToolPlugin));
    EXPECT_TRUE(lua.isCompatibleWith(PanelPluginElement::ScriptEnginePlugin));
}

// A factory of the test itself, counting its deletions.
class CountedFactory : public AbstractPanelFactory
{
public:
    CountedFactory(const char* type, int& deleted)
        : AbstractPanelFactory("CheckPanels", "1.0.0"), _type(type), _deleted(deleted)
    {
    }
    ~CountedFactory() override { ++_deleted; }
    void destroyInstance(PanelBase*) override {}
    const char* getType() const override { return _type; }

protected:
    PanelBase* createImpl(const std::string&) override { return nullptr; }

private:
    const char* _type;
    int& _deleted;
};

TEST_F(PanelPluginElementTest, TheInstallerOwnsEveryFactoryItIsGiven)
{
    int deleted = 0;
    {
        PluginPanelInstaller installer("CheckPanels", ComponentVersion("1.0.0"));
        installer.install(new CountedFactory("Gauge", deleted));
        EXPECT_THROW(installer.install(new CountedFactory("Gauge", deleted)),
                     Poco::ExistsException);
        EXPECT_EQ(deleted, 1);
        EXPECT_STREQ(plugin->getFactory("Gauge")->getImpl()->getType(), "Gauge");
        installer.setDefaultStylesheet("QLabel {}");
        EXPECT_EQ(plugin->getDefaultStylesheet(), "QLabel {}");

        // An unknown plug-in: refused, and the factory deleted.
        PluginPanelInstaller stranger("Stranger", ComponentVersion("1.0.0"));
        EXPECT_THROW(stranger.install(new CountedFactory("Gauge", deleted)),
                     Poco::NotFoundException);
        EXPECT_EQ(deleted, 2);
    }
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(plugin->getFactory("Gauge")->getImpl(), nullptr);
}

// A factory used by an enabled panel stays bound when uninstalling, and the
// error reaches the caller; the others are still taken back.
TEST_F(PanelPluginElementTest, UninstallingUnderAnEnabledPanel)
{
    int deleted = 0;
    auto installer =
        std::make_unique<PluginPanelInstaller>("CheckPanels", ComponentVersion("1.0.0"));
    installer->install(new CountedFactory("Gauge", deleted));
    installer->install(new CountedFactory("Dial", deleted));
    TestInstance panel(plugin->getFactory("Dial"));
    panel.enable();
    EXPECT_THROW(installer->uninstall(), Poco::IllegalStateException);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(plugin->getFactory("Gauge")->getImpl(), nullptr);
    EXPECT_NE(plugin->getFactory("Dial")->getImpl(), nullptr);
    panel.disable();
    installer.reset();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(plugin->getFactory("Dial")->getImpl(), nullptr);
}

} // namespace
} // namespace Bench
