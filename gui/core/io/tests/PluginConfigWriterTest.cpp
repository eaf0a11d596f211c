// The plug-in list writer: which plug-ins each selection rule lists, the
// standalone file's exact text, and a failed write that keeps the old file.
// The project holds real plug-ins, loaded or not, used or not.
#include "Bench/PluginConfigWriter.h"
#include "QuillbenchVersion.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/Testing/TestPlugins.h"
#include "Bench/Testing/TestProject.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/DOM/NodeList.h>
#include <Poco/Exception.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace Bench
{
namespace
{

using Weft::Core::ComponentVersion;
using Pairs = PluginConfigWriter::Pairs;

// An unreadable file gives a marker text, so a comparison can tell a missing file from an empty
// one.
std::string contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(unreadable)";
    return file.readAll().toStdString();
}

// Loaded and used: PinTest 1.0.0. Loaded only: PinTest 1.1.0, FixturePanels and
// the Lua engine. Used only: Offline and Dials. Neither: Idle.
class PluginConfigWriterTest : public ::testing::Test
{
protected:
    PluginConfigWriterTest()
    {
        // The plug-in has to be loaded first, because its factories are taken from the library and
        // the block is built on the first of them.
        FilterPluginElement* used = loaded(project->createFilterPlugin("PinTest", "1.0.0"),
                                           Testing::testPluginPath("WeftPluginPinTest-1.0.0.so"));
        block = std::make_unique<FilterElement>("block", used->getFactories().first(), nullptr);
        loaded(project->createFilterPlugin("PinTest", "1.1.0"),
               Testing::testPluginPath("WeftPluginPinTest-1.1.0.so"));
        // Never loaded, so its factory is made by hand. That makes it used without being loaded,
        // the opposite of PinTest 1.1.0.
        FilterPluginElement* offline = project->createFilterPlugin("Offline", "1.0.0");
        offlineBlock =
            std::make_unique<FilterElement>("gain", offline->createFactory("FilterGain"), nullptr);
        project->createFilterPlugin("Idle", "2.0.0");

        loaded(project->createPanelPlugin("FixturePanels", "1.0.0"),
               QString(FIXTURE_PANELS_FOLDER) + "/BenchPluginFixturePanels-1.0.0.so");
        PanelPluginElement* dials = project->createPanelPlugin("Dials", "1.0.0");
        dial = std::make_unique<PanelElement>("dial", dials->createFactory("Dial"));
        loaded(project->createPanelPlugin("Lua", QB_BENCH_VERSION), LUA_PLUGIN_PATH);
    }

    // Sets the path before loading, since that is the library to load, and returns the same
    // pointer so that calls can be nested. The project keeps the plug-in.
    template <class P> static P* loaded(P* plugin, const QString& path)
    {
        plugin->setPath(path);
        plugin->load();
        return plugin;
    }

    // Declared first and so destroyed last: the blocks and the dial below point to factories of
    // its plug-ins and must go before it.
    Testing::TestProject project{"PluginConfigWriterTest"};
    std::unique_ptr<FilterElement> block;
    std::unique_ptr<FilterElement> offlineBlock;
    std::unique_ptr<PanelElement> dial;
    QTemporaryDir folder;
};

// Checks both outputs of the writer, the XML entries and the name and version pairs, against the
// same selection.
TEST_F(PluginConfigWriterTest, SelectionFollowsTheSwitch)
{
    struct Case
    {
        bool onlyRequired;
        std::vector<std::string> serialized;
        Pairs blocks;
        Pairs guis;
    };
    // With the switch off, being loaded decides: PinTest 1.1.0 is listed and Offline is not. With
    // it on, being used decides, and the two change places. Idle is in neither list.
    const Case cases[] = {
        {false,
         {"Filter PinTest 1.0.0", "Filter PinTest 1.1.0", "Panel FixturePanels 1.0.0",
          "Panel Lua " QB_BENCH_VERSION},
         {{"PinTest", "1.0.0"}, {"PinTest", "1.1.0"}},
         {{"FixturePanels", "1.0.0"}, {"Lua", QB_BENCH_VERSION}}},
        // A script engine serves scripts, which name no factory: listed while loaded.
        {true,
         {"Filter PinTest 1.0.0", "Filter Offline 1.0.0", "Panel Dials 1.0.0",
          "Panel Lua " QB_BENCH_VERSION},
         {{"PinTest", "1.0.0"}, {"Offline", "1.0.0"}},
         {{"Dials", "1.0.0"}, {"Lua", QB_BENCH_VERSION}}},
    };
    for (const Case& c : cases)
    {
        PluginConfigWriter writer(project.get());
        // A new writer starts with the switch off, which the test of the standalone file relies
        // on.
        EXPECT_FALSE(writer.getSaveOnlyRequired());
        writer.setSaveOnlyRequired(c.onlyRequired);
        EXPECT_EQ(writer.getSaveOnlyRequired(), c.onlyRequired);

        // Poco DOM objects are reference counted; the AutoPtr takes over the first reference and
        // releases it at the end of the round.
        Poco::AutoPtr<Poco::XML::Document> document = new Poco::XML::Document;
        Poco::AutoPtr<Poco::XML::Element> root = document->createElement("Plugins");
        writer.serialize(*project, *root);
        std::vector<std::string> serialized;
        // The list belongs to the caller, so it is held in an AutoPtr like the document.
        Poco::AutoPtr<Poco::XML::NodeList> entries = root->getElementsByTagName("Plugin");
        for (unsigned long i = 0; i < entries->length(); ++i)
        {
            const auto* entry = static_cast<const Poco::XML::Element*>(entries->item(i));
            serialized.push_back(entry->getAttribute("type") + " " + entry->getAttribute("name") +
                                 " " + entry->getAttribute("version"));
        }
        EXPECT_EQ(serialized, c.serialized) << "only required: " << c.onlyRequired;

        // Appended after what the lists hold.
        Pairs guis{{"kept", "1"}};
        // Both lists start with an entry of their own, with different values, so that clearing a
        // list or swapping the two arguments would show.
        Pairs blocks{{"kept", "2"}};
        writer.list(*project, guis, blocks);
        EXPECT_EQ(guis, (Pairs{{"kept", "1"}} + c.guis)) << "only required: " << c.onlyRequired;
        EXPECT_EQ(blocks, (Pairs{{"kept", "2"}} + c.blocks)) << "only required: " << c.onlyRequired;
    }
}

TEST_F(PluginConfigWriterTest, TheStandaloneFileIsExact)
{
    const QString path = folder.filePath("plugins.xml");
    PluginConfigWriter writer(project.get());
    writer.write(path);
    // The text fixes the layout as well as the content: no XML declaration, a tab for each level,
    // attributes in alphabetical order, and a newline at the end.
    EXPECT_EQ(contentOf(path),
              "<Plugins>\n"
              "\t<Plugin name=\"PinTest\" type=\"Filter\" version=\"1.0.0\"/>\n"
              "\t<Plugin name=\"PinTest\" type=\"Filter\" version=\"1.1.0\"/>\n"
              "\t<Plugin name=\"FixturePanels\" type=\"Panel\" version=\"1.0.0\"/>\n"
              "\t<Plugin name=\"Lua\" type=\"Panel\" version=\"" QB_BENCH_VERSION "\"/>\n"
              "</Plugins>\n");

    // Written again over the old file.
    block.reset();
    offlineBlock.reset();
    dial.reset();
    // Unloading comes after the blocks and the dial are gone, as they are built on factories of
    // these plug-ins. With nothing loaded, the default rule lists nothing and the root is written
    // as an empty element.
    for (PluginElement* plugin : project->getPlugins())
        plugin->unload();
    writer.write(path);
    EXPECT_EQ(contentOf(path), "<Plugins/>\n");
    // The second write replaced the file and left nothing beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"plugins.xml"});
}

// The file is replaced in one step: a write that fails part-way (here the
// file size limit of the process) leaves the previous list as it was.
TEST_F(PluginConfigWriterTest, AFailedWriteKeepsThePreviousFile)
{
    const QString path = folder.filePath("plugins.xml");
    {
        QFile previous(path);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous list");
    }
    PluginConfigWriter writer(project.get());

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Copied so that the hard limit stays as it is; lowering the soft limit alone lets the process
    // raise it again afterwards.
    struct rlimit small = saved;
    // Sixteen bytes end inside the second line of the list, so the write starts and then fails.
    small.rlim_cur = 16;
    // By default SIGXFSZ ends the process. When it is ignored, the write call fails with an error
    // that the writer can report.
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string failure = "(no failure)";
    try
    {
        writer.write(path);
    }
    catch (const Poco::FileException& e)
    {
        failure = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(failure, path.toStdString() + ": File too large");
    EXPECT_EQ(contentOf(path), "previous list");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"plugins.xml"})
        << "no temporary file is left";

    // The writer does not create missing folders; it fails when creating the file, with an
    // exception of its own kind.
    const QString missing = folder.filePath("no/such/folder/plugins.xml");
    EXPECT_THROW(writer.write(missing), Poco::CreateFileException);
}

} // namespace
} // namespace Bench
