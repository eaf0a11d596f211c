// The SDK side of the tool bar without a device block: the kit root, the
// default SDK of each device plug-in, and the SDK manager's changes applied
// to the registry, the settings and the SDK selector.
#include "ToolbarWindowFixture.h"

#include "Bench/SdkManagerDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTreeWidget>

namespace Bench
{
namespace
{

class SdkChoiceTest : public Testing::ToolbarWindowFixture
{
};

TEST_F(SdkChoiceTest, TheKitRootComesFromTheEnvironmentOrBesideTheApplication)
{
    const std::string beside =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../kestrel").toStdString();
    struct Case
    {
        const char* what;
        std::optional<std::string> home, application;
        std::string expected;
    };
    const Case cases[] = {
        {"set, even to a folder that does not exist", std::string("/no/such/kit"), std::nullopt,
         "/no/such/kit"},
        {"from the application folder variable", std::nullopt, std::string("/opt/apps/main/"),
         "/opt/apps/kestrel"},
        {"beside the program", std::nullopt, std::nullopt, beside},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Hub::unsetEnvironmentVariable("VLTN_KESTREL_HOME");
        Hub::unsetEnvironmentVariable("BENCH_APPLICATION_DIR");
        if (c.home)
            Poco::Environment::set("VLTN_KESTREL_HOME", *c.home);
        if (c.application)
            Poco::Environment::set("BENCH_APPLICATION_DIR", *c.application);
        dropToolbar();
        EXPECT_EQ(c.expected, toolbar().getKestrelHome());
        EXPECT_EQ(c.expected, variable("VLTN_KESTREL_HOME"));
    }
}

TEST_F(SdkChoiceTest, EachDevicePluginHasADefaultSdkNamedAfterItsVersion)
{
    Poco::Environment::set("VLTN_KESTREL_HOME", "/kit");
    FilterPluginElement* plugin = devicePlugin("KX5170", "3.0.2-Dev1");
    std::string path;
    EXPECT_EQ("vltn-kx5170-3.0.2-dev1", toolbar().getDefaultSdkName(plugin, &path));
    EXPECT_EQ("/kit/devices/kx5170/3.0.2-dev1", path);
    EXPECT_EQ(path, toolbar().getDefaultSdkPath(plugin));
    const SdkEntry& entry = toolbar().getSdkRegistry().get("vltn-kx5170-3.0.2-dev1");
    EXPECT_EQ(path, entry.sdkLocation);
    EXPECT_FALSE(entry.isPersistent);
    EXPECT_EQ(path, variable("VLTN_SDK_VLTN_KX5170_3_0_2_DEV1_PATH"));
}

TEST_F(SdkChoiceTest, TheManagersChangesReachTheRegistryOnlyWhenAccepted)
{
    const auto stored = [] { return QSettings().value(SdkMap::SettingsKey).toList().size(); };
    SdkMap registry;
    registry.add(SdkEntry{"keep", "/keep", true, 0, false}, false);
    registry.add(SdkEntry{"drop", "/drop", true, 0, false}, false);
    registry.add(SdkEntry{"move", "/old", true, 0, false}, false);
    registry.add(SdkEntry{"both", "/both", true, 0, false}, false);
    registry.save();
    KestrelToolbar& bar = toolbar();
    ASSERT_EQ("/drop", variable("VLTN_SDK_DROP_PATH"));

    // The user's changes, as the manager's working copy holds them.
    const auto change = [](SdkManagerDialog& dialog)
    {
        SdkMap& sdks = const_cast<SdkMap&>(dialog.getSdks());
        sdks.get("drop").changeFlags = SdkEntry::Removed;
        sdks.get("move").sdkLocation = "/new";
        sdks.get("move").changeFlags = SdkEntry::Edited;
        sdks.get("both").changeFlags = SdkEntry::Removed | SdkEntry::Edited;
        sdks.add(SdkEntry{"added", "/added", true, 0, false}, false);
        sdks.get("added").changeFlags = SdkEntry::Added;
        sdks.add(SdkEntry{"gone", "/gone", true, 0, false}, false);
        sdks.get("gone").changeFlags = SdkEntry::Added | SdkEntry::Removed;
        dialog.findChild<QCheckBox*>("checkBoxShowSdkMenu")->setChecked(true);
    };
    _presenter.answer(
        [&change](QDialog& dialog)
        {
            change(static_cast<SdkManagerDialog&>(dialog));
            return int(QDialog::Rejected);
        });
    emit action("SdkManagerAction").triggered();
    EXPECT_EQ("/drop", variable("VLTN_SDK_DROP_PATH"));
    EXPECT_FALSE(QSettings().value("KestrelToolbar/ShowSdkMenu").toBool());

    _presenter.answer(
        [&change](QDialog& dialog)
        {
            change(static_cast<SdkManagerDialog&>(dialog));
            return int(QDialog::Accepted);
        });
    emit action("SdkManagerAction").triggered();
    EXPECT_EQ("SDK Manager", _presenter.presented().back().title);
    std::map<std::string, std::string> now;
    for (const auto& [name, entry] : bar.getSdkRegistry())
        if (entry.isPersistent)
            now[name] = entry.sdkLocation;
    EXPECT_EQ((std::map<std::string, std::string>{
                  {"added", "/added"}, {"keep", "/keep"}, {"move", "/new"}}),
              now);
    EXPECT_FALSE(variable("VLTN_SDK_DROP_PATH"));
    EXPECT_FALSE(variable("VLTN_SDK_BOTH_PATH"));
    EXPECT_FALSE(variable("VLTN_SDK_GONE_PATH"));
    EXPECT_EQ("/new", variable("VLTN_SDK_MOVE_PATH"));
    EXPECT_EQ("/added", variable("VLTN_SDK_ADDED_PATH"));
    EXPECT_EQ(3, stored());
    EXPECT_TRUE(QSettings().value("KestrelToolbar/ShowSdkMenu").toBool());
    for (QAction* placed : bar.actions())
        if (bar.widgetForAction(placed) == &button("SdkSelector"))
            EXPECT_TRUE(placed->isVisible());
}

} // namespace
} // namespace Bench
