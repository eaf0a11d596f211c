// Preferences and window, project and plug-in values in a settings store of
// the test's own (a temporary folder): defaults, write-through, the plug-in
// version check and the groups kept per executable path.
#include "Bench/Settings.h"
#include "Bench/BenchVersion.h"

#include <Poco/Environment.h>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Bench
{
namespace
{

// Points the default QSettings at a temporary folder before each test body runs, so each test
// starts from an empty ini store and leaves the user's own settings alone. The tests then work on
// that store from two sides: through the getters and setters of a local Settings object, and
// through raw keys read or planted with store(). Planted keys have to be written before the
// Settings object is built, because the stored plug-in version is compared during construction.
// Settings is also a singleton bound to the object's lifetime, so a test that needs a second
// instance ends the first one's scope beforehand.
class SettingsTest : public ::testing::Test
{
protected:
    // All four calls change state shared by the whole process, and a QSettings object reads it
    // when it is built. They must therefore come before the first store() or Settings of the test.
    SettingsTest()
    {
        QCoreApplication::setOrganizationName("QuillbenchTest");
        QCoreApplication::setApplicationName("SettingsTest");
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, _folder.path());
    }

    // A raw view of the store, as another process would see it.
    static std::unique_ptr<QSettings> store() { return std::make_unique<QSettings>(); }

    // The subgroup brings its own leading slash, as in plugins("/version"); without an argument
    // the result is the bare group of the running executable.
    static QString plugins(const QString& subgroup = QString())
    {
        return Settings::pluginGroup() + subgroup;
    }

private:
    // Initialised before the constructor body, which needs its path. It outlives the locals of the
    // test body and removes the folder when the fixture goes.
    QTemporaryDir _folder;
};

TEST_F(SettingsTest, EmptyStoreGivesEveryDefault)
{
    Settings settings;

    EXPECT_EQ(settings.get_weft_filterManagerMinPeriod(), 0);
    EXPECT_EQ(settings.get_links_linkShape(), Settings::CurveLinkShape);
    EXPECT_EQ(settings.get_links_magnetismRadius(), 30);
    // Expected values are 0xAARRGGBB: 0xff00edff is opaque with red 0x00, green 0xed and blue
    // 0xff.
    const std::pair<const QColor&, QRgb> colors[] = {
        {settings.get_colors_link(), 0xff666666},
        {settings.get_colors_invalidLink(), 0xffcc0000},
        {settings.get_colors_emptyLink(), 0xffcccccc},
        {settings.get_colors_selection(), 0xff00edff},
        {settings.get_colors_selectionSecondary(), 0xff008080},
        {settings.get_colors_panel(), 0xff006699},
        {settings.get_colors_sharedPin(), 0xffffc8c8},
        {settings.get_colors_nonblockingPin(), 0xffc0c0c0},
        {settings.get_colors_backgroundScene(), 0xffffffff},
        {settings.get_colors_defaultFilterManager(), QColor::fromHsv(212, 124, 213).rgba()},
        {settings.get_colors_requiredMissingPlugin(), 0xffaaaaaa},
        {settings.get_colors_defaultPureHostFilter(), 0xff80b1d3},
        {settings.get_colors_defaultPureEmbeddedFilter(), 0xffffffb3},
        {settings.get_colors_defaultHostAndEmbeddedFilter(), 0xff8dd3c7},
        {settings.get_colors_defaultMixedFilter(), 0xffd9d9d9},
    };
    // Compared as rgba() because QColor's own equality also compares the colour model: a colour
    // made with fromHsv would differ from the same colour held as RGB.
    for (const auto& color : colors)
        EXPECT_EQ(color.first.rgba(), color.second) << std::hex << color.second;
    EXPECT_TRUE(settings.get_savefile_autosave());
    EXPECT_EQ(settings.get_savefile_autosavePeriod(), 2);
    EXPECT_TRUE(settings.get_savefile_autoload());
    // The default author is the host name, so the expected text is asked for at run time.
    EXPECT_EQ(settings.get_savefile_author().toStdString(), Poco::Environment::nodeName());
    EXPECT_TRUE(settings.get_other_showWelcomeScreen());
    EXPECT_TRUE(settings.get_info_firstLaunch());
    EXPECT_FALSE(settings.get_info_hidePluginsSetting());

    EXPECT_TRUE(settings.get_windows_geometryRect().isNull());
    EXPECT_EQ(settings.get_windows_geometryState(), Qt::WindowStates());
    EXPECT_TRUE(settings.get_windows_dockState().isEmpty());
    EXPECT_TRUE(settings.get_projets_mru().isEmpty());
    EXPECT_TRUE(settings.get_plugins_locations().isEmpty());
    // Building Settings on an empty store already writes the current version, though no setter was
    // called.
    EXPECT_EQ(store()->value(plugins("/version")).toString(), BenchVersionName());
}

TEST_F(SettingsTest, SettersWriteThroughAndSurviveANewInstance)
{
    {
        // This instance ends with its block, so the values read below can only have come through
        // the store.
        Settings settings;
        settings.set_colors_link(QColor(Qt::red));
        settings.set_links_linkShape(Settings::LineLinkShape);
        settings.set_savefile_author("Ada");
        settings.set_savefile_autosavePeriod(5);
        settings.set_windows_geometryRect(QRect(1, 2, 300, 400));
        settings.set_windows_geometryState(Qt::WindowMaximized);
        settings.set_projets_mru({"/p/a.qbp", "/p/b.qbp"});
        settings.set_plugins_forcedLocations({"/forced"});
    }
    Settings settings;
    EXPECT_EQ(settings.get_colors_link(), QColor(Qt::red));
    EXPECT_EQ(settings.get_links_linkShape(), Settings::LineLinkShape);
    EXPECT_EQ(settings.get_savefile_author(), "Ada");
    EXPECT_EQ(settings.get_savefile_autosavePeriod(), 5);
    EXPECT_EQ(settings.get_windows_geometryRect(), QRect(1, 2, 300, 400));
    EXPECT_EQ(settings.get_windows_geometryState(), Qt::WindowMaximized);
    EXPECT_EQ(settings.get_projets_mru(), (QStringList{"/p/a.qbp", "/p/b.qbp"}));
    // Forced locations live in memory only.
    EXPECT_TRUE(settings.get_plugins_forcedLocations().isEmpty());
}

TEST_F(SettingsTest, StoredColourValues)
{
    // A stored value that cannot be read as a colour gives an invalid QColor, not the panel
    // default of 0xff006699. The second case also checks that the alpha of 4 is kept.
    const struct
    {
        QVariant stored;
        QColor expected;
    } cases[] = {
        {QString("#ff0000"), QColor(255, 0, 0)},
        {QColor(1, 2, 3, 4), QColor(1, 2, 3, 4)},
        {QString("no colour"), QColor()},
        {42, QColor()},
    };
    for (const auto& c : cases)
    {
        // Written before this round's Settings is built, over the value the previous round left.
        store()->setValue("desktop/user/colors/panel", c.stored);
        Settings settings;
        EXPECT_EQ(settings.get_colors_panel(), c.expected) << c.stored.toString().toStdString();
    }
}

TEST_F(SettingsTest, PluginVersionChangeClearsOnlyThePanelsGroup)
{
    {
        // The raw store closes with this block, before Settings reads the keys and compares the
        // version.
        auto raw = store();
        // Must differ from BenchVersionName(), otherwise the panels below would not be cleared.
        raw->setValue(plugins("/version"), "3.5.0");
        raw->setValue(plugins("/locations"), QStringList{"/opt/plugins"});
        raw->setValue(plugins("/panels/Scope"), QStringList{"1.0.0"});
        raw->setValue(plugins("/filters/Maths"), QStringList{"2.0.0"});
    }
    Settings settings;

    EXPECT_TRUE(settings.get_plugins_panel().isEmpty());
    // In the store the plug-in name is the key and its versions are the value; in a PluginList
    // each version is an entry of its own.
    const Settings::PluginList filters = {{"Maths", "2.0.0"}};
    EXPECT_EQ(settings.get_plugins_filter(), filters);
    EXPECT_EQ(settings.get_plugins_locations(), QStringList{"/opt/plugins"});
    EXPECT_EQ(store()->value(plugins("/version")).toString(), BenchVersionName());
}

TEST_F(SettingsTest, RememberedPluginsKeepTheirVersionsInOrder)
{
    Settings settings;
    // Setting a list replaces the whole group: Old must be gone after the second call.
    settings.set_plugins_panel({{"Old", "0.1.0"}});
    // Three entries become two keys, A with two versions and B with one, and are read back as the
    // same three entries.
    const Settings::PluginList panels = {{"A", "1.0.0"}, {"A", "1.1.0"}, {"B", "2.0.0"}};
    settings.set_plugins_panel(panels);

    EXPECT_EQ(store()->value(plugins("/panels/A")).toStringList(), (QStringList{"1.0.0", "1.1.0"}));
    EXPECT_EQ(settings.get_plugins_panel(), panels);
    EXPECT_TRUE(settings.get_plugins_filter().isEmpty());
}

TEST_F(SettingsTest, PluginValuesArePerExecutablePath)
{
    // The path /opt/other/bin/quillbench with each slash turned into a bar, since QSettings takes
    // a slash as the separator of groups.
    const QString other = "desktop/plugins/|opt|other|bin|quillbench";
    {
        auto raw = store();
        // The version is the current one, so the executable path alone keeps these values out of
        // reach.
        raw->setValue(other + "/version", BenchVersionName());
        raw->setValue(other + "/locations", QStringList{"/opt/other/plugins"});
        raw->setValue(other + "/panels/Scope", QStringList{"1.0.0"});
    }
    Settings settings;
    settings.set_plugins_locations({"/mine"});

    EXPECT_TRUE(plugins().startsWith("desktop/plugins/|"));
    // A slash left in the path part would split it into nested groups.
    EXPECT_FALSE(plugins().mid(QString("desktop/plugins/").size()).contains('/'));
    EXPECT_EQ(settings.get_plugins_locations(), QStringList{"/mine"});
    EXPECT_TRUE(settings.get_plugins_panel().isEmpty());
    EXPECT_EQ(store()->value(other + "/locations").toStringList(),
              QStringList{"/opt/other/plugins"});
    EXPECT_EQ(store()->value(other + "/panels/Scope").toStringList(), QStringList{"1.0.0"});
}

TEST_F(SettingsTest, ResetRestoresPreferencesOnly)
{
    Settings settings;
    settings.set_colors_selection(QColor(Qt::blue));
    settings.set_savefile_autosave(false);
    settings.set_links_magnetismRadius(5);
    settings.set_windows_geometryRect(QRect(0, 0, 10, 10));
    settings.set_projets_mru({"/p/a.qbp"});
    settings.set_plugins_locations({"/plugins"});
    settings.set_plugins_filter({{"Maths", "2.0.0"}});

    // Colours, saving and links go back to their defaults; window geometry, recent projects and
    // plug-in values must survive.
    settings.reset();

    EXPECT_EQ(settings.get_colors_selection().rgba(), 0xff00edffu);
    EXPECT_TRUE(settings.get_savefile_autosave());
    EXPECT_EQ(settings.get_links_magnetismRadius(), 30);
    EXPECT_EQ(settings.get_windows_geometryRect(), QRect(0, 0, 10, 10));
    EXPECT_EQ(settings.get_projets_mru(), QStringList{"/p/a.qbp"});
    EXPECT_EQ(settings.get_plugins_locations(), QStringList{"/plugins"});
    EXPECT_EQ(settings.get_plugins_filter().size(), 1);
}

TEST_F(SettingsTest, SingletonLivesWithTheObject)
{
    // Holds only while no Settings object is alive, so the tests before this one must have
    // destroyed theirs.
    EXPECT_EQ(Settings::instancePtr(), nullptr);
    {
        Settings settings;
        EXPECT_EQ(&Settings::instance(), &settings);
    }
    EXPECT_EQ(Settings::instancePtr(), nullptr);
}

} // namespace
} // namespace Bench
