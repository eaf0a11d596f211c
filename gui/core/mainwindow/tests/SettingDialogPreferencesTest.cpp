// The preferences of the settings dialog: what an empty store shows, what OK
// writes, the autosave period kept while autosave is off, Restore Defaults
// and Cancel, and the widgets' ranges, focus order and table headers.
#include "SettingDialogFixture.h"

#include "Bench/ColorPicker.h"

#include <Poco/Environment.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>

namespace Bench
{
namespace
{

// Each swatch, its key below "desktop/user/colors/", its default and a colour
// the tests choose.
const struct
{
    // The object name of the widget. It can differ from the key: "arrowColor" is stored as "link",
    // so a row needs both.
    const char* picker;
    const char* key;
    QColor byDefault;
    // Different in each row, from #010101 to #0a0a0a, so two colours stored under each other's
    // keys would be noticed.
    QColor chosen;
} Swatches[] = {
    {"panelColor", "panel", "#006699", "#010101"},
    {"selectionColor", "selection", "#00edff", "#020202"},
    {"selectionSecondaryColor", "selectionSecondary", QColor(Qt::darkCyan), "#030303"},
    {"defaultFilterManagerColor", "defaultFilterManager", QColor::fromHsv(212, 124, 213),
     "#040404"},
    {"arrowColor", "link", "#666666", "#050505"},
    {"nonblockingPinColor", "nonblockingPin", QColor(Qt::lightGray), "#060606"},
    {"defaultPureHostColor", "defaultPureHostFilter", "#80b1d3", "#070707"},
    {"defaultPureEmbeddedColor", "defaultPureEmbeddedFilter", "#ffffb3", "#080808"},
    {"defaultHostAndEmbeddedColor", "defaultHostAndEmbeddedFilter", "#8dd3c7", "#090909"},
    {"defaultMixColor", "defaultMixedFilter", "#d9d9d9", "#0a0a0a"},
};

class SettingDialogPreferencesTest : public Testing::SettingDialogFixture
{
protected:
    // Looks a widget up by type and object name and makes the dialog on the first call. A test
    // that wants other starting values has to store them before that.
    template <class Widget> Widget& get(const char* name)
    {
        auto* widget = dialog().findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }

    // name=value for each preference the dialog shows.
    QStringList shown()
    {
        // Colours are written with their alpha, so #006699 reads "#ff006699" and a change of
        // opacity would count as a difference. Check boxes and radio buttons become 1 or 0.
        QStringList colors;
        for (const auto& swatch : Swatches)
            colors.append(QString(swatch.picker) + "=" +
                          get<ColorPicker>(swatch.picker).color().name(QColor::HexArgb));
        return colors +
               QStringList{"curve=" + QString::number(get<QRadioButton>("curveOption").isChecked()),
                           "line=" + QString::number(get<QRadioButton>("lineOption").isChecked()),
                           "magnetism=" + QString::number(get<QSpinBox>("magnetismSpin").value()),
                           "minPeriod=" + QString::number(get<QSpinBox>("minPeriodSpin").value()),
                           "author=" + get<QLineEdit>("saveName").text(),
                           "autosave=" + QString::number(get<QCheckBox>("chkAutosave").isChecked()),
                           "period=" + QString::number(get<QSpinBox>("nbrAutosavePeriod").value()),
                           "autoload=" + QString::number(get<QCheckBox>("chkAutoload").isChecked()),
                           "welcome=" +
                               QString::number(get<QCheckBox>("chkShowWelcomeScreen").isChecked())};
    }

    QStringList defaults() const
    {
        // Must list the same names in the same order and format as shown(), since the two lists
        // are compared whole. The author is the machine's node name, so it is looked up at run
        // time.
        QStringList colors;
        for (const auto& swatch : Swatches)
            colors.append(QString(swatch.picker) + "=" + swatch.byDefault.name(QColor::HexArgb));
        return colors +
               QStringList{"curve=1",
                           "line=0",
                           "magnetism=30",
                           "minPeriod=0",
                           "author=" + QString::fromStdString(Poco::Environment::nodeName()),
                           "autosave=1",
                           "period=2",
                           "autoload=1",
                           "welcome=1"};
    }

    void editAll()
    {
        for (const auto& swatch : Swatches)
            get<ColorPicker>(swatch.picker).setColor(swatch.chosen);
        // Checking the line button is the only change to the link shape; OK later stores it as 1.
        get<QRadioButton>("lineOption").setChecked(true);
        // This value and the other two numbers lie within their spin boxes' ranges, 5 to 50, 0 to
        // 1000 and 1 to 60. A value outside would be clamped, and the stored one would not match.
        get<QSpinBox>("magnetismSpin").setValue(45);
        get<QSpinBox>("minPeriodSpin").setValue(250);
        get<QLineEdit>("saveName").setText("Ada");
        // Autosave has to be on for the period of 17 to be stored; with it off the old period is
        // kept.
        get<QCheckBox>("chkAutosave").setChecked(true);
        get<QSpinBox>("nbrAutosavePeriod").setValue(17);
        get<QCheckBox>("chkAutoload").setChecked(false);
        get<QCheckBox>("chkShowWelcomeScreen").setChecked(false);
    }
};

TEST_F(SettingDialogPreferencesTest, EmptyStoreShowsTheDefaults)
{
    EXPECT_EQ(shown(), defaults());
    // The dialog opens on its first tab.
    EXPECT_EQ(get<QTabWidget>("tabWidget").currentIndex(), 0);
}

TEST_F(SettingDialogPreferencesTest, OkWritesEveryKey)
{
    editAll();
    dialog().accept();
    EXPECT_EQ(dialog().result(), QDialog::Accepted);

    // Reads the store directly rather than through Settings, so the key names themselves are
    // tested. QSettings objects of one process see each other's changes at once, so no sync is
    // needed here.
    QSettings store;
    store.beginGroup("desktop/user");
    const std::pair<const char*, QVariant> keys[] = {
        {"links/linkShape", 1},
        {"links/magnetismRadius", 45},
        {"weft/filterManagerMinPeriod", 250},
        {"savefile/author", "Ada"},
        {"savefile/autosave", true},
        {"savefile/autosavePeriod", 17},
        {"savefile/autoload", false},
        {"other/showWelcomeScreen", false},
    };
    // Compared as text, because a store kept in a file may return "true" or "45" as strings where
    // the table has a bool or a number.
    for (const auto& key : keys)
        EXPECT_EQ(store.value(key.first).toString(), key.second.toString()) << key.first;
    for (const auto& swatch : Swatches)
        EXPECT_EQ(store.value(QString("colors/") + swatch.key).value<QColor>(), swatch.chosen)
            << swatch.key;
}

TEST_F(SettingDialogPreferencesTest, AutosaveOffKeepsTheStoredPeriod)
{
    // Stored before the dialog is made. The 30 typed below is dropped because autosave is off, so
    // 9 must still be there after OK.
    Settings::instance().set_savefile_autosavePeriod(9);
    get<QCheckBox>("chkAutosave").setChecked(false);
    get<QSpinBox>("nbrAutosavePeriod").setValue(30);
    dialog().accept();
    EXPECT_FALSE(Settings::instance().get_savefile_autosave());
    EXPECT_EQ(Settings::instance().get_savefile_autosavePeriod(), 9);
}

TEST_F(SettingDialogPreferencesTest, RestoreDefaultsStaysAfterCancelButTheFoldersDoNot)
{
    const QString kept = folder("kept");
    Settings& settings = Settings::instance();
    // These values differ from the defaults and are stored before editAll() makes the dialog.
    // After Cancel three outcomes can then be told apart: for the magnetism 10 is the old value,
    // 45 the edited one and 30 the default.
    settings.set_links_linkShape(Settings::LineLinkShape);
    settings.set_links_magnetismRadius(10);
    settings.set_savefile_autoload(false);
    settings.set_plugins_locations({kept});
    editAll();

    // The button resets the widgets at once and also writes the defaults to the settings, which is
    // why Cancel does not bring back the radius of 10.
    get<QDialogButtonBox>("buttonBox").button(QDialogButtonBox::RestoreDefaults)->click();
    EXPECT_EQ(shown(), defaults());
    dialog().reject();

    EXPECT_EQ(settings.get_links_linkShape(), Settings::CurveLinkShape);
    EXPECT_EQ(settings.get_links_magnetismRadius(), 30);
    EXPECT_TRUE(settings.get_savefile_autoload());
    // The folder list is the exception: the stored folder outlasts both the restore and the
    // cancel.
    EXPECT_EQ(settings.get_plugins_locations(), QStringList{kept});
    EXPECT_TRUE(presenter.presented().empty());
}

TEST_F(SettingDialogPreferencesTest, WidgetFacts)
{
    // The table has its six columns once it has a plug-in row.
    Settings::instance().set_plugins_locations({folder("blocks", {Testing::pinTestPlugin()})});
    struct Spin
    {
        const char* name;
        int minimum, maximum, step;
    };
    // The magnetism moves in steps of 5, the other two in steps of 1. Minimum, maximum and step
    // are compared as one list, so a failure shows all three.
    for (const Spin& spin : {Spin{"magnetismSpin", 5, 50, 5}, Spin{"minPeriodSpin", 0, 1000, 1},
                             Spin{"nbrAutosavePeriod", 1, 60, 1}})
    {
        auto& box = get<QSpinBox>(spin.name);
        EXPECT_EQ((std::vector<int>{box.minimum(), box.maximum(), box.singleStep()}),
                  (std::vector<int>{spin.minimum, spin.maximum, spin.step}))
            << spin.name;
    }

    // The named widgets met after the tab widget, once round the focus chain.
    const QStringList watched = {"lineOption",     "curveOption",
                                 "magnetismSpin",  "minPeriodSpin",
                                 "pluginsView",    "btnSynchronize",
                                 "lstPluginDirs",  "saveName",
                                 "chkAutosave",    "panelColor",
                                 "selectionColor", "defaultFilterManagerColor",
                                 "arrowColor",     "selectionSecondaryColor"};
    // The focus chain is a ring, so following it from the tab widget comes back there and ends the
    // loop. Widgets without a watched name, such as the inner parts of a spin box, are passed
    // over.
    QStringList order;
    QWidget* start = &get<QTabWidget>("tabWidget");
    for (QWidget* next = start->nextInFocusChain(); next != start; next = next->nextInFocusChain())
        if (watched.contains(next->objectName()))
            order.append(next->objectName());
    // Only the first eight are fixed. The other watched names still matter: if one of them, such
    // as "saveName", came too early, it would push these out of place.
    EXPECT_EQ(order.mid(0, 8), (QStringList{"lineOption", "curveOption", "magnetismSpin",
                                            "minPeriodSpin", "panelColor", "selectionColor",
                                            "defaultFilterManagerColor", "arrowColor"}));

    get<QPushButton>("btnSynchronize").click();
    auto& view = get<QTreeView>("pluginsView");
    // The expected header of one column. The columns without a header text are described by their
    // tool tip instead.
    struct Column
    {
        const char* text;
        const char* toolTip;
        int width; // 0 when sized to the contents
    };
    const Column columns[] = {{"", "Loaded", 20}, {"", "Type", 22},     {"Name", "", 0},
                              {"Version", "", 0}, {"Required", "", 58}, {"Library path", "", 0}};
    // Ends the test here if the columns are missing, before the loop reads six headers and
    // sections.
    ASSERT_EQ(view.model()->columnCount(), 6);
    for (int column = 0; column < 6; ++column)
    {
        SCOPED_TRACE(column);
        const Column& expected = columns[column];
        EXPECT_EQ(view.model()->headerData(column, Qt::Horizontal).toString(), expected.text);
        EXPECT_EQ(view.model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(),
                  expected.toolTip);
        // A width in the table means a fixed column; zero means one that follows its contents.
        EXPECT_EQ(view.header()->sectionResizeMode(column),
                  expected.width ? QHeaderView::Fixed : QHeaderView::ResizeToContents);
        // The width of a column sized to its contents depends on the font and the plug-in's path,
        // so only fixed widths are compared.
        if (expected.width)
            EXPECT_EQ(view.header()->sectionSize(column), expected.width);
    }
}

} // namespace
} // namespace Bench
