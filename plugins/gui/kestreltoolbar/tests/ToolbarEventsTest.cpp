// How the tool bar follows the project: a device block of another chip
// dropped in, the adopted block destroyed or disabled, the device's flow
// started and stopped (live or replayed), the project renamed, the Lua
// engine arriving, and a failing reaction that stays in the log.
#include "ToolbarWindowFixture.h"

#include "Bench/KestrelHelper.h"
#include "Bench/Project.h"
#include "Bench/ProjectWriter.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/KxTestProject.h"
#include "Bench/Testing/LuaPlugin.h"
#include "Bench/Testing/WarningCapture.h"

#include "Hub/BlockDeviceBase.h"
#include "WeftTest/LogCapture.h"

#include <QEvent>
#include <QFile>

namespace Bench
{
namespace
{

class ToolbarEventsTest : public Testing::ToolbarWindowFixture
{
public:
    ~ToolbarEventsTest() override
    {
        _project->getFlowManager().stopFilterManagers();
        Testing::KxTestProject::setConnectBehaviour("");
    }
    static void setStarted(FilterManagerElement* flow, bool started)
    {
        flow->getProperty("Started").setValueChecked<bool>(started);
    }
    static std::string value(FilterElement* block, const char* property)
    {
        return block->getProperty(property).get();
    }
};

TEST_F(ToolbarEventsTest, ABlockOfAnotherChipMakesItCurrentAndTheAdoptedBlockCanGo)
{
    FilterPluginElement* first = kxtest();
    FilterPluginElement* second =
        devicePlugin("KXTESTB", "1.0.0", Testing::testPluginPath("WeftPluginKXTESTB-1.0.0.so"));
    FilterElement* device = block(first, "KXTEST", "KXTEST");
    ASSERT_EQ(device, toolbar().getDeviceElement());

    second->load();
    FilterElement* dropped = block(second, "KXTESTB", "Other chip", flow("Other"));
    EXPECT_EQ(second, toolbar().getDevicePlugin());
    EXPECT_EQ("KXTESTB", button("DeviceType").text());

    // Back to the first chip: destroying or disabling its block drops it.
    flow("Other")->removeFilter(dropped);
    emit button("DeviceType").triggered(button("DeviceType").menu()->actions().first());
    ASSERT_EQ(first, toolbar().getDevicePlugin());
    first->load();
    ASSERT_EQ(device, toolbar().getDeviceElement());
    device->disable();
    EXPECT_EQ(nullptr, toolbar().tryGetDeviceElement());
    device->enable(); // adopted again at once
    EXPECT_EQ(device, toolbar().getDeviceElement());
    EXPECT_TRUE(button("SdkSelector").isEnabled());
    flow()->removeFilter(device);
    EXPECT_EQ(nullptr, toolbar().tryGetDeviceElement());
}

TEST_F(ToolbarEventsTest, StartingTheDevicesFlowConnectsItOrReplaysItsRecording)
{
    FilterPluginElement* plugin = kxtest();
    FilterElement* device = block(plugin, "KXTEST", "KXTEST");
    FilterManagerElement* other = flow("Other");
    block(plugin, "TestSensor", "Elsewhere", other);
    ASSERT_EQ(device, toolbar().getDeviceElement());

    // Another flow: nothing.
    setStarted(other, true);
    EXPECT_EQ("0", value(device, "Connected"));
    setStarted(other, false);

    setStarted(flow(), true);
    EXPECT_EQ("1", value(device, "Connected"));
    setStarted(flow(), false);
    EXPECT_EQ("0", value(device, "Connected"));

    device->getProperty("DataSource").set("1");
    setStarted(flow(), true);
    EXPECT_EQ("1", value(device, "Replay"));
    EXPECT_EQ("0", value(device, "Connected"));
    setStarted(flow(), false);
    EXPECT_EQ("0", value(device, "Replay"));
    EXPECT_TRUE(_presenter.presented().empty());

    // A refused connection is the updater's to report; the flow runs on.
    device->getProperty("DataSource").set("0");
    Testing::KxTestProject::setConnectBehaviour("fail:no hub on the port");
    _presenter.answerButton(QMessageBox::Ok);
    setStarted(flow(), true);
    ASSERT_EQ(1u, _presenter.presented().size());
    EXPECT_EQ("Property error", _presenter.presented()[0].title);
    EXPECT_TRUE(_presenter.presented()[0].text.contains("no hub on the port"));
    EXPECT_EQ("0", value(device, "Connected"));
    EXPECT_TRUE(flow()->isStarted());
}

TEST_F(ToolbarEventsTest, RenameLuaAndAFailingReaction)
{
    FilterPluginElement* plugin = kxtest();
    FilterElement* device = block(plugin, "KXTEST", "KXTEST");
    ASSERT_EQ(device, toolbar().getDeviceElement());

    // A new project name: generated files of the old one are not followed.
    const QString generated = _root.path() + "/Designer.inc";
    QFile(generated).open(QIODevice::WriteOnly);
    toolbar().onFileGenerated(generated, false);
    EXPECT_EQ(QStringList{generated}, toolbar().getWatchedFiles());
    EXPECT_FALSE(QFile(generated).permissions() & QFile::WriteOwner);
    _project->setFileName("renamed");
    EXPECT_TRUE(toolbar().getWatchedFiles().isEmpty());

    // The Lua engine arrives: "build" is offered to it.
    {
        WeftTest::LogCapture log;
        Testing::loadLuaPlugin(*_project, LUA_PLUGIN_PATH);
        const auto texts = log.texts();
        EXPECT_EQ(0, std::count_if(texts.begin(), texts.end(),
                                   [](const std::string& line)
                                   { return line.find("Cannot inject 'build'") == 0; }));
        const auto& elements = _project->scriptContext().getElements();
        EXPECT_NE(elements.find("build"), elements.end());
    }

    // An SDK made for another chip: the reaction fails, the edit stands.
    const std::string other = _root.path().toStdString() + "/other";
    std::filesystem::create_directories(other);
    std::ofstream(other + "/sdk.properties") << "version = 2\nsdk.version = 1\nsdk.device = kx9\n";
    SdkMap user;
    user.add(SdkEntry{"other", other, true, 0, false}, false);
    user.save();
    dropToolbar();
    ASSERT_EQ(device, toolbar().getDeviceElement());
    Testing::WarningCapture warnings;
    EXPECT_NO_THROW(device->getProperty("DeviceSdkName").set("other"));
    EXPECT_EQ("other", value(device, "DeviceSdkName"));
    ASSERT_FALSE(warnings.texts.empty());
    EXPECT_EQ(0u,
              warnings.texts.back().find("Exception on ChangeElement event from Kestrel toolbar"))
        << warnings.texts.back();
    EXPECT_NE(std::string::npos,
              warnings.texts.back().find("SDK is not compatible with current device"));
}

// Counts the entries a menu is given: each rebuild gives it all of them again.
class EntriesAdded : public QObject
{
public:
    explicit EntriesAdded(QMenu* menu) { menu->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ActionAdded)
            ++count;
        return false;
    }
};

// A load rebuilds the device-type menu once, at its end, however many blocks
// it brings, and the chip of the device block it brings becomes current as
// when each block rebuilt the menu; plug-ins that come or go afterwards
// rebuild it at once.
TEST_F(ToolbarEventsTest, ALoadBuildsTheDeviceMenuOnceAtItsEnd)
{
    FilterPluginElement* first = kxtest();
    FilterPluginElement* second =
        devicePlugin("KXTESTB", "1.0.0", Testing::testPluginPath("WeftPluginKXTESTB-1.0.0.so"));
    FilterPluginElement* plain = devicePlugin(
        "PlainDesigners", "1.0.0", Testing::testPluginPath("WeftPluginPlainDesigners-1.0.0.so"));
    second->load();
    plain->load();
    block(second, "KXTESTB", "KXTESTB");
    for (int i = 0; i < 30; ++i)
        block(plain, "CustomSensorDesigner", QString("Designer %1").arg(i));
    const QString path = folder("a project") + "/large.flow";
    ProjectWriter(*_project).write(path);
    _window.setWindowModified(false);
    ASSERT_TRUE(_window.createNewProject(true));

    // The other chip current before the load.
    const QStringList entries{"KXTEST", "KXTESTB"};
    QMenu* menu = button("DeviceType").menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(texts(menu), entries);
    emit button("DeviceType").triggered(menu->actions().first());
    ASSERT_EQ(first, toolbar().getDevicePlugin());

    EntriesAdded added(menu);
    _window.openFile(path);
    EXPECT_EQ(added.count, entries.size());
    EXPECT_EQ(texts(button("DeviceType").menu()), entries);
    EXPECT_EQ(second, toolbar().getDevicePlugin());
    EXPECT_EQ("KXTESTB", button("DeviceType").text());
    ASSERT_NE(nullptr, toolbar().tryGetDeviceElement());
    EXPECT_EQ("KXTESTB", toolbar().getDeviceElement()->getElementName());

    // Afterwards a new device plug-in rebuilds it at once, and so does its going.
    added.count = 0;
    FilterPluginElement* newer =
        devicePlugin("KXTEST", "2.0.0", Testing::testPluginPath("WeftPluginKXTEST-2.0.0.so"));
    EXPECT_EQ(added.count, 3);
    EXPECT_EQ(texts(menu), (QStringList{"KXTEST (1.0.0)", "KXTEST (2.0.0)", "KXTESTB"}));
    _project->removeFilterPlugin(newer);
    EXPECT_EQ(added.count, 5);
    EXPECT_EQ(texts(menu), entries);
    EXPECT_EQ(second, toolbar().getDevicePlugin());
}

// Blocks of a plug-in that is no device, as an undo or a paste brings many,
// leave the menu as it is; the device's own blocks too, once it is listed.
TEST_F(ToolbarEventsTest, BlocksOfAListedOrOfNoDevicePlugInLeaveTheDeviceMenu)
{
    FilterPluginElement* device = kxtest();
    devicePlugin("KXTESTB", "1.0.0", Testing::testPluginPath("WeftPluginKXTESTB-1.0.0.so"));
    FilterPluginElement* plain = devicePlugin(
        "PlainDesigners", "1.0.0", Testing::testPluginPath("WeftPluginPlainDesigners-1.0.0.so"));
    plain->load();
    QMenu* menu = button("DeviceType").menu();
    ASSERT_NE(menu, nullptr);
    const QStringList entries = texts(menu);

    EntriesAdded added(menu);
    for (int i = 0; i < 20; ++i)
        block(plain, "CustomSensorDesigner", QString("Designer %1").arg(i));
    block(device, "KXTEST", "KXTEST");
    EXPECT_EQ(added.count, 0);
    EXPECT_EQ(texts(button("DeviceType").menu()), entries);
    EXPECT_EQ(device, toolbar().getDevicePlugin());
}

} // namespace
} // namespace Bench
