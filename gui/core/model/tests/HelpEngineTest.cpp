// Help documents on disk: which file is found, how its companions layer, the
// value cache, the key translation of embedded-code descriptions, and
// documents that try to pull in outside files. Every document is a real file
// in a temporary application folder and plug-in folder.
#include "Bench/HelpEngine.h"
#include "Bench/PrimitiveFileConfiguration.h"

#include <Poco/Exception.h>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

class HelpEngineTest : public ::testing::Test
{
protected:
    HelpEngineTest()
    {
        QDir(_folder.path()).mkpath("app/help");
        QDir(_folder.path()).mkpath("plugin/help");
        HelpEngine::setApplicationDirectory(app());
    }

    ~HelpEngineTest() override { HelpEngine::setApplicationDirectory(QString()); }

    QString app() const { return _folder.path() + "/app"; }
    QString plugin() const { return _folder.path() + "/plugin"; }

    // A document whose root holds <brief>text</brief> and the extra XML.
    static void write(const QString& path, const QString& brief, const QString& extra = QString())
    {
        writeText(path, "<help><brief>" + brief + "</brief>" + extra + "</help>");
    }

    static void writeText(const QString& path, const QString& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

private:
    QTemporaryDir _folder;
};

TEST_F(HelpEngineTest, LookUpOrder)
{
    const struct
    {
        QStringList appFiles;
        QStringList pluginFiles;
        const char* version;
        const char* expected;
    } cases[] = {
        {{"N-1.2", "N"}, {}, "1.2", "app N-1.2"}, {{"N-1.2", "N"}, {}, "1.3", "app N"},
        {{"N"}, {"N-1.2"}, "1.2", "app N"},       {{}, {"N-1.2", "N"}, "1.2", "plugin N-1.2"},
        {{}, {"N"}, "1.2", "plugin N"},           {{"Other"}, {}, "1.2", ""},
    };
    for (const auto& c : cases)
    {
        for (const QString& folder : {app(), plugin()})
            for (const QString& file : QDir(folder + "/help").entryList(QDir::Files))
                QFile::remove(folder + "/help/" + file);
        for (const QString& name : c.appFiles)
            write(app() + "/help/" + name + ".xml", "app " + name);
        for (const QString& name : c.pluginFiles)
            write(plugin() + "/help/" + name + ".xml", "plugin " + name);

        HelpEngine engine("N", c.version, plugin());
        EXPECT_EQ(engine.getValue("brief"), c.expected) << c.expected;
    }
}

TEST_F(HelpEngineTest, CompanionsLayerBehindTheDocument)
{
    const QString base = plugin() + "/help/BenchPluginGain-1.0.0";
    write(base + ".xml", "main", "<both>main</both>");
    write(base + ".ext.xml", "ext", "<both>ext</both><extOnly>ext</extOnly>");
    writeText(base + ".emb.xml", "<description><primitive block-name='Gain'>"
                                 "<property name='gain'><data-ctype>float</data-ctype></property>"
                                 "</primitive><extOnly>emb</extOnly></description>");

    HelpEngine engine("BenchPluginGain", "1.0.0", plugin());

    EXPECT_EQ(engine.getValue("both"), "main");
    EXPECT_EQ(engine.getValue("extOnly"), "ext");
    EXPECT_EQ(engine.getValue("filter[@name=Gain].properties.property[@dynamicname=gain]."
                              "data-ctype"),
              "float");
    EXPECT_EQ(engine.getKeys(""), (QStringList{"brief", "both", "extOnly", "primitive"}));
}

TEST_F(HelpEngineTest, CacheSurvivesAFileChangeUntilReset)
{
    const QString file = app() + "/help/Project.xml";
    write(file, "first");
    HelpEngine engine("Project", "", "");
    ASSERT_EQ(engine.getValue("brief"), "first");

    write(file, "second");
    EXPECT_EQ(engine.getValue("brief"), "first");

    engine.reset();
    EXPECT_EQ(engine.getValue("brief"), "");
    EXPECT_TRUE(engine.getKeys("").isEmpty());
    engine.load("Project", "", "");
    EXPECT_EQ(engine.getValue("brief"), "second");
}

TEST_F(HelpEngineTest, MissingDocumentKeepsWhatWasLoaded)
{
    HelpEngine empty;
    EXPECT_EQ(empty.getValue("brief"), "");
    EXPECT_TRUE(empty.getKeys("").isEmpty());

    write(app() + "/help/Flow.xml", "flow");
    HelpEngine engine("Flow", "", "");
    engine.load("Missing", "1.0", plugin());
    EXPECT_EQ(engine.getValue("brief"), "flow");
}

// Every Qt message of the scope, with its category and level.
class MessageCapture
{
public:
    MessageCapture()
    {
        _current = this;
        _previous = qInstallMessageHandler(&MessageCapture::capture);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(_previous);
        _current = nullptr;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QStringList lines;

private:
    static void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        const char* const levels[] = {"debug", "warning", "critical", "fatal", "info"};
        _current->lines << QString("%1 %2: %3").arg(context.category, levels[type], text);
    }

    static inline MessageCapture* _current = nullptr;
    static inline QtMessageHandler _previous = nullptr;
};

TEST_F(HelpEngineTest, AMissingDocumentIsOneDebugLineForTheWholeRun)
{
    {
        MessageCapture messages;
        HelpEngine("QuietlyMissing", "1.0", plugin());
        EXPECT_EQ(messages.lines, QStringList()) << "nothing on standard error by default";
    }
    QLoggingCategory::setFilterRules("bench.help.debug=true");
    MessageCapture messages;
    for (int element = 0; element < 3; ++element)
        HelpEngine("LoudlyMissing", "2.0", plugin());
    HelpEngine("LoudlyMissing", "", "");
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(messages.lines,
              (QStringList{"bench.help debug: Help file for LoudlyMissing-2.0 is not available",
                           "bench.help debug: Help file for LoudlyMissing- is not available"}));
}

TEST_F(HelpEngineTest, MalformedDocumentRaises)
{
    writeText(app() + "/help/Broken.xml", "<help><brief>open");
    HelpEngine engine;
    EXPECT_THROW(engine.load("Broken", "", ""), Poco::Exception);
}

TEST_F(HelpEngineTest, OutsideFilesAreNeverPulledIn)
{
    const QString secret = app() + "/secret.txt";
    writeText(secret, "SECRET");
    const QString url = QUrl::fromLocalFile(secret).toString();
    writeText(app() + "/help/Entity.xml",
              "<?xml version='1.0'?>\n<!DOCTYPE help [<!ENTITY leak SYSTEM '" + url +
                  "'>]>\n<help><brief>a&leak;b</brief></help>");
    writeText(app() + "/help/Dtd.xml", "<?xml version='1.0'?>\n<!DOCTYPE help SYSTEM '" + url +
                                           "'>\n<help><brief>ok</brief></help>");

    for (const char* name : {"Entity", "Dtd"})
    {
        HelpEngine engine;
        try
        {
            engine.load(name, "", "");
        }
        catch (const Poco::Exception&)
        {
            // Refusing the document is as good as ignoring the entity.
        }
        EXPECT_FALSE(engine.getValue("brief").contains("SECRET")) << name;
    }
}

TEST(HelpEnginePinNameTest, GivesTheNameOfThePinFamily)
{
    const std::pair<const char*, const char*> cases[] = {{"in#3", "in"},
                                                         {"in", "in"},
                                                         {"#1", ""},
                                                         {"a#b#c", "a"},
                                                         {"inData[0]", "inData"},
                                                         {"outData[12]", "outData"},
                                                         {"a[x]", "a[x]"},
                                                         {"[3]", "[3]"},
                                                         {"a[1]b", "a[1]b"},
                                                         {"a[1]#2", "a"},
                                                         {"a[]", "a[]"}};
    for (const auto& c : cases)
        EXPECT_EQ(HelpEngine::formatPinName(c.first), c.second) << c.first;
}

TEST(PrimitiveFileConfigurationTest, KeysAreTranslated)
{
    const std::pair<const char*, const char*> cases[] = {
        {"filter[@name]", "primitive[@block-name]"},
        {"filter.inputpins.pin", "primitive.inputpin"},
        {"filter.outputpins.pin[@dynamicname]", "primitive.outputpin[@name]"},
        {"filter.properties.property[2]", "primitive.property[2]"},
        {"filter.inputpins.pin[1][@dynamicname]", "primitive.inputpin[1][@dynamicname]"},
        {"filter.description", "primitive.description"},
        {"filter[@name=Gain].properties.property[@dynamicname=k].data-ctype",
         "primitive[@block-name=Gain].property[@name=k].data-ctype"},
        {"data-ctype", "data-ctype"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrimitiveFileConfiguration::translateKey(c.first), c.second) << c.first;
}

} // namespace
} // namespace Bench
