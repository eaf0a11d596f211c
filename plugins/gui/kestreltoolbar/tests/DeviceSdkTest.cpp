// The SDK of the adopted device block: "DeviceSdkName" as a registered name,
// a folder of the kit, or anything else (the default SDK, told once in the
// log); the SDK menu and the SDK chosen from it.
#include "ToolbarWindowFixture.h"

#include "Bench/PropertyElement.h"

#include "WeftTest/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <algorithm>
#include <filesystem>

namespace Bench
{
namespace
{

// Changes the "DeviceSdkName" text of one KXTEST block, directly or through the SDK menu, and
// reads the effect in the VLTN_CURRENT_SDK_PATH variable, on the SDK button and in the captured
// log. The constructor saves two user SDKs, turns the menu on and places the block before a test
// first asks for the tool bar. Each test then calls getDeviceElement() first, so that later text
// changes reach a block that is already adopted.
class DeviceSdkTest : public Testing::ToolbarWindowFixture
{
public:
    DeviceSdkTest()
    {
        SdkMap user;
        // "mine" is added before "Zeta", so the menu test, which expects "Zeta" first, sees
        // sorting by byte ('Z' is below 'm') and not the order of insertion.
        user.add(SdkEntry{"mine", "/opt/mine", true, 0, false}, false);
        user.add(SdkEntry{"Zeta", "/opt/zeta", true, 0, false}, false);
        user.save();
        QSettings().setValue("KestrelToolbar/ShowSdkMenu", true);
        _device = block(kxtest(), "KXTEST", "KXTEST");
    }
    // cleanPath() drops the trailing slash of getSdkDir(), which the variable does not have.
    std::string defaultSdk() const
    {
        return QDir::cleanPath(QString::fromStdString(_kit.getSdkDir())).toStdString();
    }
    void choose(const std::string& text) { _device->getProperty("DeviceSdkName").set(text); }
    // Keeps only the lines about unregistered SDKs, so other log output cannot disturb the counts.
    std::vector<std::string> refusals()
    {
        std::vector<std::string> lines;
        for (const std::string& line : _log.texts())
            if (line.find("is not registered") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    WeftTest::LogCapture _log;
    FilterElement* _device = nullptr;
};

TEST_F(DeviceSdkTest, TheSdkTextPicksTheFolderAndOnlyKitFoldersAreTakenByName)
{
    const std::string home = QDir::cleanPath(QString::fromStdString(_kit.getHome())).toStdString();
    const std::string other = home + "/devices/kxtest/2.0.0";
    std::filesystem::create_directories(other);
    std::filesystem::create_directories(_root.path().toStdString() + "/outside");
    // By its text this path lies in the kit's devices folder, but the link leads out of it. The
    // row that uses it is refused, which a comparison of path texts alone would not achieve.
    std::filesystem::create_directory_symlink(_root.path().toStdString() + "/outside",
                                              home + "/devices/escape");
    struct Case
    {
        std::string text;
        std::string folder; // empty: the default SDK
        // The button shows the trimmed text even where the folder is refused and the default SDK
        // is in use, so the user still sees what the project asks for.
        QString button;
        bool refused;
    };
    const Case cases[] = {
        {"", "", "Default", false},
        {" \t\n ", "", "Default", false},
        {"mine", "/opt/mine", "mine", false},
        {" " + other + " ", other, QString::fromStdString(other), false},
        {home + "/devices/kxtest/../kxtest/2.0.0", home + "/devices/kxtest/../kxtest/2.0.0",
         QString::fromStdString(home + "/devices/kxtest/../kxtest/2.0.0"), false},
        {home + "/devices/../../elsewhere", "",
         QString::fromStdString(home + "/devices/../../elsewhere"), true},
        {home + "/devices/escape", "", QString::fromStdString(home + "/devices/escape"), true},
        {"/tmp/from-a-project", "", "/tmp/from-a-project", true},
    };
    KestrelToolbar& bar = toolbar();
    ASSERT_EQ(_device, bar.getDeviceElement());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The log grows over all rows, so each row compares with the count just before its own
        // change. The third refused row, for example, takes it from 2 to 3.
        const std::size_t before = refusals().size();
        choose(c.text);
        EXPECT_EQ(c.folder.empty() ? defaultSdk() : c.folder, variable("VLTN_CURRENT_SDK_PATH"));
        EXPECT_EQ(c.button, button("SdkSelector").text());
        EXPECT_EQ(before + (c.refused ? 1 : 0), refusals().size());
    }
    // Told once per text, not at every change.
    choose("/tmp/from-a-project");
    // The trailing space makes this a different property value that trims to the same text, so a
    // message repeated at each change would show up in the count.
    choose("/tmp/from-a-project ");
    const std::vector<std::string> told = refusals();
    EXPECT_EQ(1,
              std::count(told.begin(), told.end(),
                         "SDK '/tmp/from-a-project' is not registered; the default SDK is used"));

    // Another root the sensor-hub plug-in uses is the kit too.
    Poco::Environment::set("VLTN_DEVICE_SDK_ROOT_DIR", _root.path().toStdString());
    // This is the folder the "escape" link led to. It is accepted now because the variable set
    // above names its parent as an SDK root.
    choose(_root.path().toStdString() + "/outside");
    EXPECT_EQ(_root.path().toStdString() + "/outside", variable("VLTN_CURRENT_SDK_PATH"));
}

TEST_F(DeviceSdkTest, TheMenuOffersTheDefaultThenTheUsersSdksAndWritesTheChoice)
{
    KestrelToolbar& bar = toolbar();
    ASSERT_EQ(_device, bar.getDeviceElement());
    EXPECT_TRUE(button("SdkSelector").isEnabled());
    QMenu* menu = button("SdkSelector").menu();
    // Byte order, the tool bar's own SDKs left out.
    EXPECT_EQ((QStringList{"Default", "Zeta", "mine"}), texts(menu));
    // The entry shows just the name, so the tool tip has to tell the folder.
    EXPECT_EQ("/opt/zeta", menu->actions()[1]->toolTip());

    // Emitting the button's signal stands for a click in the menu without opening it. Index 2 is
    // "mine", after "Default" and "Zeta".
    emit button("SdkSelector").triggered(menu->actions()[2]);
    EXPECT_EQ("mine", _device->getProperty("DeviceSdkName").get());
    EXPECT_EQ("mine", button("SdkSelector").text());
    EXPECT_EQ("/opt/mine", variable("VLTN_CURRENT_SDK_PATH"));
    // The menu is fetched again rather than taken from the pointer above, so the line also holds
    // if the first choice replaced the menu.
    emit button("SdkSelector").triggered(button("SdkSelector").menu()->actions()[0]);
    // "Default" is stored as an empty text and not as a name, the same value that picks the
    // default SDK in the table of the test above.
    EXPECT_EQ("", _device->getProperty("DeviceSdkName").get());
    EXPECT_EQ("Default", button("SdkSelector").text());
    EXPECT_EQ(defaultSdk(), variable("VLTN_CURRENT_SDK_PATH"));
}

} // namespace
} // namespace Bench
