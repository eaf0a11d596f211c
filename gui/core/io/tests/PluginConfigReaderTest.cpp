// The plug-in list reader: each entry finds or makes its plug-in and loads
// it, bad entries are recorded with their line, malformed files stop the
// read, and nothing a document points to outside itself is read. The test
// plug-ins are found in the configured plug-in folders, as a user adds them.
#include "Bench/PluginConfigReader.h"

#include "Bench/ElementNames.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/Settings.h"
#include "Bench/Testing/TestPlugins.h"
#include "Bench/Testing/TestProject.h"

#include <Poco/Exception.h>
#include <Poco/SAX/AttributesImpl.h>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Weft::Core::ComponentVersion;

// Each test gets a fresh fixture, and with it an empty project and its own temporary folder.
class PluginConfigReaderTest : public ::testing::Test
{
protected:
    PluginConfigReaderTest()
    {
        // The settings object is shared by the whole process, so the folders are set again for
        // each test. A test that changes them, as the one on failures does, leaves nothing behind
        // for the next.
        Settings::instance().set_plugins_locations(
            {FIXTURE_PANELS_FOLDER, Testing::testPluginFolder()});
    }

    QString write(const QString& name, const std::string& text) const
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // An ASSERT cannot be used here, because it returns without a value and this function
        // returns the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        // The QFile closes as it goes out of scope, so the content is on disk before the caller
        // hands the path to a reader.
        return path;
    }

    // "block plugin PinTest-1.0.0 loaded" in project order.
    std::vector<std::string> plugins() const
    {
        std::vector<std::string> found;
        for (const PluginElement* plugin : project->getPlugins())
            found.push_back(std::string(ElementHelpers::typeToString(plugin)) + " " +
                            plugin->getDisplayName().toStdString() +
                            (plugin->isLoaded() ? " loaded" : " not loaded"));
        return found;
    }

    Testing::TestProject project{"PluginConfigReaderTest"};
    QTemporaryDir folder;
};

// Runs one list that mixes good and bad entries, then compares the complete error list and the
// complete plug-in list. An entry that wrongly stopped the read would therefore show in both.
TEST_F(PluginConfigReaderTest, EachEntryIsLoadedOrReportedWithItsLine)
{
    struct Case
    {
        std::string entry;
        // Empty when the entry must pass without a report, which covers both loaded entries and
        // ignored ones.
        std::string error; // without the line
    };
    // Names are normalised before the lookup: "WeftPluginPinTest" finds PinTest, and "ScriptPanel"
    // is looked for as ScriptPanels. A prefix does not hide a bad name, since "WeftPlugin../../x"
    // is refused as '../../x'. The value "False" for autoload still loads PinTest 1.1.0.
    const std::vector<Case> cases = {
        {R"(<Plugin name="WeftPluginPinTest" version="1.0.0"/>)", ""},
        {R"(<Plugin type="Filter" name="PinTest" version="1.1.0" autoload="False"/>)", ""},
        {R"(<Plugin type="Panel" name="ScriptPanel" version="1.0.0"/>)",
         "Cannot found the library for panel plugin 'ScriptPanels-1.0.0'"},
        {R"(<Plugin type="" name="Skipped" version="1.0.0" autoload="false"/>)", ""},
        {R"(<Plugin type="panel" name="Lower" version="1.0.0"/>)",
         "Cannot manage this kind of plugin type 'panel'"},
        {R"(<Plugin name="Big" version="1.256.0"/>)", "Version out of range"},
        {R"(<Plugin name="" version="1.0.0"/>)",
         "The 'name' attribute of 'Plugin' tag can't be empty"},
        {R"(<Plugin version="1.0.0"/>)", "The 'name' attribute of 'Plugin' tag can't be empty"},
        {R"(<Plugin name="../x" version="1.0.0"/>)", "Invalid plugin name '../x'"},
        {R"(<Plugin name="WeftPlugin../../x" version="1.0.0"/>)", "Invalid plugin name '../../x'"},
        {R"(<Plugin type="Panel" name="FixturePanels" version="1.0.0"/>)", ""},
        // Without a version: the newest of that name, or the name alone.
        {R"(<Plugin name="PinTest"/>)", ""},
        {R"(<Plugin name="Lonely"/>)", "Cannot found the library for block plugin 'Lonely'"},
        {R"(<Other name="Ignored" version="1.0.0"/>)", ""},
    };
    std::string text = "<Plugins>\n";
    QStringList expected;
    int line = 2;
    for (const Case& c : cases)
    {
        text += "\t" + c.entry + "\n";
        if (!c.error.empty())
            expected.append(QString::fromStdString(c.error + " | Line: " + std::to_string(line)));
        // Entries without an error take up a line too, so the count moves on for them as well.
        ++line;
    }
    text += "</Plugins>\n";

    PluginConfigReader reader(project.get());
    reader.read(write("plugins.xml", text));
    EXPECT_EQ(reader.getErrors(), expected);
    // Block plug-ins come before panel plug-ins, whatever the order in the list. A plug-in whose
    // library is not found stays in the project unloaded, while entries refused for their name,
    // type or version leave nothing. The PinTest entry without a version meets the 1.1.0 already
    // present and adds no second one.
    EXPECT_EQ(plugins(), (std::vector<std::string>{"block plugin PinTest-1.0.0 loaded",
                                                   "block plugin PinTest-1.1.0 loaded",
                                                   "block plugin Lonely not loaded",
                                                   "panel plugin ScriptPanels-1.0.0 not loaded",
                                                   "panel plugin FixturePanels-1.0.0 loaded"}));
}

// The project reader hands over entries without a document: no line then.
TEST_F(PluginConfigReaderTest, EntriesGivenDirectlyHaveNoLine)
{
    PluginConfigReader reader(project.get());
    Poco::XML::AttributesImpl noName;
    noName.addAttribute("", "", "version", "CDATA", "1.0.0");
    Poco::XML::AttributesImpl tool;
    tool.addAttribute("", "", "name", "CDATA", "Helper");
    tool.addAttribute("", "", "type", "CDATA", "Tool");
    // The calls go straight to the entry handler, and the errors add up in the reader over all
    // three calls.
    reader.startPlugin(noName);
    reader.startPlugin(tool);
    reader.pushError("Plain", false);
    EXPECT_EQ(reader.getErrors(),
              (QStringList{"The 'name' attribute of 'Plugin' tag can't be empty",
                           "Cannot manage this kind of plugin type 'Tool'", "Plain"}));
    // The result of add is the error text, empty on success. The last argument selects the kind:
    // false gives a block plug-in, true a panel plug-in.
    EXPECT_EQ(reader.add("WeftPluginPinTest", "1.0.0", false), "");
    EXPECT_EQ(reader.add("Nope", "1.0.0-rc1", true),
              "Cannot found the library for panel plugin 'Nope-1.0.0-rc1'");
    EXPECT_EQ(plugins(), (std::vector<std::string>{"block plugin PinTest-1.0.0 loaded",
                                                   "panel plugin Nope-1.0.0-rc1 not loaded"}));
}

// A plug-in that fails with an exception without a message, or of no known
// kind, is still reported, and the entries after it are still read.
TEST_F(PluginConfigReaderTest, EveryFailureIsReportedWithAText)
{
    const QString list = write("plugins.xml", "<Plugins>\n"
                                              "\t<Plugin type=\"Panel\" name=\"CheckPanels\" "
                                              "version=\"1.0.0\"/>\n"
                                              "\t<Plugin name=\"PinTest\" version=\"1.0.0\"/>\n"
                                              "</Plugins>\n");
    const char* const cases[][2] = {{"silent", "I/O error | Line: 2"},
                                    {"strange", "Unknown error | Line: 2"}};
    for (const auto& c : cases)
    {
        // The folder named after the case comes first, so each round finds a CheckPanels that
        // fails in its own way.
        Settings::instance().set_plugins_locations(
            {QString(BENCH_PLUGIN_FIXTURES) + "/" + c[0], Testing::testPluginFolder()});
        PluginConfigReader reader(project.get());
        reader.read(list);
        EXPECT_EQ(reader.getErrors(), QStringList{c[1]}) << c[0];
        EXPECT_EQ(plugins(),
                  (std::vector<std::string>{"block plugin PinTest-1.0.0 loaded",
                                            "panel plugin CheckPanels-1.0.0 not loaded"}))
            << c[0];
        // Without the removal, the second round would meet the unloaded CheckPanels of the first.
        // PinTest stays in the project, and reading it again adds no duplicate.
        project->removePlugin(project->findPanelPlugin("CheckPanels", ComponentVersion("1.0.0")));
    }
}

TEST_F(PluginConfigReaderTest, MalformedOrMissingFilesStopTheRead)
{
    PluginConfigReader reader(project.get());
    const QString broken = write("broken.xml", "<Plugins>\n"
                                               "\t<Plugin name=\"PinTest\" version=\"1.0.0\"/>\n"
                                               "\t<Plugin name=\"PinTest\" version=\"1.1.0\">\n"
                                               "</Plugins>\n");
    EXPECT_THROW(reader.read(broken), Poco::Exception);
    // A parse failure is both thrown and recorded, and the recorded text has the parser's position
    // in place of the usual line suffix.
    EXPECT_EQ(reader.getErrors(),
              QStringList{"SAXParseException: Tag mismatch in line 4 column 2"});
    // Entries take effect at their start tag: PinTest 1.1.0 is loaded before the parser reaches
    // the mismatch after it.
    EXPECT_EQ(plugins(), (std::vector<std::string>{"block plugin PinTest-1.0.0 loaded",
                                                   "block plugin PinTest-1.1.0 loaded"}))
        << "entries read before stay loaded";

    // A second reader, because the first still holds its parse error. A missing file is thrown
    // without being recorded.
    PluginConfigReader other(project.get());
    EXPECT_THROW(other.read(folder.filePath("missing.xml")), Poco::FileNotFoundException);
    EXPECT_TRUE(other.getErrors().isEmpty());
}

// Lists come from other people: an entity or DTD pointing at a file never
// brings that file's entries in.
TEST_F(PluginConfigReaderTest, NeverReadsWhatADocumentPointsTo)
{
    // A well-formed entry is used on purpose. Even one whose library is not found would leave an
    // unloaded plug-in, so an empty project shows that the entry was never handled.
    const std::string leak = R"(<Plugin type="Panel" name="Leaked" version="1.0.0"/>)";
    const std::string entity = write("entity.xml", leak).toStdString();
    // The entry contains double quotes, so the entity value around it is delimited by single ones.
    const std::string dtd =
        write("external.dtd", "<!ENTITY fromDtd '" + leak + "'>\n").toStdString();
    // Four routes to the same entry: an external entity by file URL and by plain path, an external
    // DTD, and a parameter entity that pulls that DTD in.
    const std::string documents[] = {
        "<!DOCTYPE Plugins [<!ENTITY ext SYSTEM \"file://" + entity +
            "\">]>\n<Plugins>&ext;</Plugins>",
        "<!DOCTYPE Plugins [<!ENTITY ext SYSTEM \"" + entity + "\">]>\n<Plugins>&ext;</Plugins>",
        "<!DOCTYPE Plugins SYSTEM \"" + dtd + "\">\n<Plugins>&fromDtd;</Plugins>",
        "<!DOCTYPE Plugins [<!ENTITY % dtd SYSTEM \"" + dtd +
            "\"> %dtd;]>\n<Plugins>&fromDtd;</Plugins>",
    };
    for (const std::string& document : documents)
    {
        PluginConfigReader reader(project.get());
        try
        {
            reader.read(write("list.xml", document));
        }
        catch (const Poco::Exception&)
        {
            // Refusing the document is as good as skipping the reference.
        }
        // Checked whether or not the read threw, since both outcomes are accepted as long as no
        // plug-in was added.
        EXPECT_TRUE(project->getPlugins().isEmpty()) << document;
    }
}

} // namespace
} // namespace Bench
