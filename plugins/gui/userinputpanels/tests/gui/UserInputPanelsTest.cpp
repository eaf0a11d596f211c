// The check box, enumeration, text and text-area panels driven through their
// views with real input: what each keeps in Default and Value, what a commit
// stores and how often the script runs, what refreshes the editors, the
// manifest and style sheet, a project saved and reopened, and a screenshot of
// all six panels on a slide.
#include "UserInputFixture.h"

#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerScene.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTextEdit>

#include <map>

namespace Bench
{
namespace
{

using Testing::Lines;
using Testing::PanelTestProject;
using Names = std::vector<std::string>;

// Drives the panels from two sides: through their editors with simulated keys and clicks, and
// through their property bags with set(). A test that needs an editor adds its panel with add()
// and opens the view with viewOf() before it touches the widget, then compares the bag through
// text(). The script that add() installs prints Value at each run, so the lines in printed give
// both the number of runs and what Value held at that moment, while presenter collects the
// dialogs. Printed lines pile up within a test unless it clears them.
class UserInputPanelsTest : public Testing::UserInputFixture
{
};

// What an editor of each type shows.
QString shown(QWidget* widget)
{
    if (auto* box = widget->findChild<QCheckBox*>())
        return box->isChecked() ? "1" : "0";
    // Index, then number of entries: "1 3" means the second of three entries is selected.
    if (auto* combo = widget->findChild<QComboBox*>())
        return QString::number(combo->currentIndex()) + " " + QString::number(combo->count());
    // Must be tried before the line edit: a spin box contains a QLineEdit of its own, and
    // findChild searches all levels, so the other order would return the box's raw text.
    if (auto* spin = widget->findChild<QDoubleSpinBox*>())
        return QString::number(spin->value());
    if (auto* edit = widget->findChild<QLineEdit*>())
        return edit->text();
    if (auto* area = widget->findChild<QTextEdit*>())
        return area->toPlainText();
    // No expected value in the tests equals this, so a widget with none of these editors fails the
    // comparison.
    return "?";
}

TEST_F(UserInputPanelsTest, ManifestTypesAndStyleSheet)
{
    ASSERT_TRUE(plugin);
    Names types;
    for (const auto* factory : plugin->getFactories())
        types.push_back(factory->getElementName().toStdString());
    // Compares whole vectors, so the order of the factories counts as well as their names.
    EXPECT_EQ(types,
              (Names{"CheckBox", "EnumInput", "FileInput", "RangeInput", "TextInput", "TextArea"}));
    EXPECT_EQ(PanelTestProject::pluginManifest("UserInputPanelsInternal", "3.6.0-dev1"),
              "manifest.version: 1.0\n"
              "plugin.name: UserInputPanelsInternal\n"
              "plugin.version: 3.6.0-dev1\n"
              "bench.version: 3.6.0-dev1\n"
              "weft.version: 0.10.0\n");
    const std::string& sheet = plugin->getDefaultStylesheet();
    // The sheet's lines end in a carriage return alone, which is why the expected strings below
    // contain \r and no \n.
    EXPECT_EQ(sheet.find('\n'), std::string::npos);
    EXPECT_EQ(sheet.substr(0, 35), "/* ---------------------------- */\r");
    EXPECT_NE(sheet.find("Bench--RangeInputWidget QDoubleSpinBox::up-arrow\r{\r"
                         "\timage: url(:/UserInput/uparrow);\r"),
              std::string::npos);
    // An image that cannot be loaded is null and has size 0 x 0, so the size check also proves
    // that the resource is there.
    for (const char* arrow : {":/UserInput/uparrow", ":/UserInput/downarrow"})
        EXPECT_EQ(QImage(arrow).size(), QSize(36, 15)) << arrow;
}

// Per type: bag order, the initial pair, the size, Value unsaved, a store
// into Default reaching Value and the editor, and a store into Value from
// outside refreshing the editor without a script run.
TEST_F(UserInputPanelsTest, FamilyKeepsDefaultAndValueAsOnePair)
{
    struct Case
    {
        QString type;
        Names own; // the bag after the panel framework's settings
        std::string initial;
        QSize size;
        std::string newDefault;
        QString shownDefault;
        std::string newValue;
        QString shownValue;
        const char* container;
    };
    // The two stores differ in what the editor shows, so a missed refresh is noticed: for
    // EnumInput, Default gives "1 3" and the later Value gives "2 3".
    const Case cases[] = {
        {"CheckBox",
         {"Script", "Run", "Default", "Value"},
         "0",
         {24, 24},
         "1",
         "1",
         "0",
         "0",
         "Bench::CheckBoxWidget"},
        {"EnumInput",
         {"Script", "Run", "Default", "Value"},
         "0 \"item 1\" \"item 2\"",
         {100, 24},
         "1 \"a\" \"b\" \"c\"",
         "1 3",
         "2 \"a\" \"b\" \"c\"",
         "2 3",
         "Bench::EnumInputWidget"},
        {"FileInput",
         {"Script", "Run", "Default", "Value", "Filter", "Folder", "OpenMode", "relativePath"},
         "File path...",
         {100, 24},
         "/tmp/a.txt",
         "/tmp/a.txt",
         "/tmp/b.txt",
         "/tmp/b.txt",
         "Bench::FileInputWidget"},
        {"RangeInput",
         {"Script", "Run", "Default", "Value", "Min", "Max", "Step"},
         "0",
         {100, 24},
         "42.5",
         "42.5",
         "7",
         "7",
         "Bench::RangeInputWidget"},
        {"TextInput",
         {"Script", "Run", "Text Validator", "Default", "Value"},
         "Text here",
         {100, 24},
         "hello",
         "hello",
         "world",
         "world",
         "Bench::TextInputWidget"},
        {"TextArea",
         {"Default", "Value"},
         "",
         {100, 24},
         "two\nlines",
         "two\nlines",
         "x",
         "x",
         "Bench::TextAreaWidget"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type.toStdString());
        PanelBase* panel = add(c.type);
        Names names;
        panel->properties().enumerate(names);
        // Guards the iterator arithmetic below: with fewer names than expected, names.end() -
        // c.own.size() would point before the start.
        ASSERT_GE(names.size(), c.own.size());
        EXPECT_EQ(Names(names.end() - c.own.size(), names.end()), c.own);
        EXPECT_EQ(text(panel, "Default"), c.initial);
        EXPECT_EQ(text(panel, "Value"), c.initial);
        EXPECT_EQ(panel->getSize(), c.size);
        EXPECT_TRUE(panel->properties().get("Default").isSerializable());
        EXPECT_FALSE(panel->properties().get("Value").isSerializable());
        // TextArea is the one type in the table without a Script setting, so it alone must have no
        // script context.
        EXPECT_EQ(panel->scriptContext() != nullptr, c.type != "TextArea");

        // Asking for a plain QWidget matches any child, so this works for all six types; it also
        // creates the view that views.back() refers to next.
        QWidget* editor = viewOf<QWidget>(panel);
        QWidget* widget = views.back()->getWidget();
        // The class is compared by its meta-object name, which needs no header of the plug-in's
        // widget here.
        EXPECT_STREQ(widget->metaObject()->className(), c.container);
        EXPECT_STREQ(widget->metaObject()->superClass()->className(), "Bench::UserInputWidget");
        EXPECT_EQ(widget->size(), c.size);
        ASSERT_TRUE(editor);

        set(panel, "Default", c.newDefault);
        EXPECT_EQ(text(panel, "Value"), c.newDefault);
        EXPECT_EQ(shown(widget), c.shownDefault);
        set(panel, "Value", c.newValue);
        // The link goes one way: a store into Default overwrites Value, but a store into Value
        // leaves Default alone. For CheckBox, Default "1" makes Value "1"; Value "0" then leaves
        // Default at "1".
        EXPECT_EQ(text(panel, "Default"), c.newDefault);
        EXPECT_EQ(shown(widget), c.shownValue);
        // Nothing clears the lines between types, so this also covers the panels of the earlier
        // passes.
        EXPECT_TRUE(printed->lines.empty());
        EXPECT_TRUE(presenter.presented().empty());
    }
}

TEST_F(UserInputPanelsTest, CheckBoxClickStoresTrueAndRunsOnce)
{
    PanelBase* panel = add("CheckBox");
    auto* box = viewOf<QCheckBox>(panel);
    ASSERT_TRUE(box);
    // The panel is 24 x 24, so its centre is at 12; a box 15 wide would start at x = 12 - 7 = 5 by
    // integer division.
    EXPECT_EQ(box->pos(), QPoint(12 - box->width() / 2, 12 - box->height() / 2));
    QTest::mouseClick(box, Qt::LeftButton);
    // One line shows a single run, and its text shows that Value was already stored when the
    // script read it.
    EXPECT_EQ(printed->lines, Lines{"1"}) << listener.lastError();
    EXPECT_EQ(text(panel, "Value"), "1");
    EXPECT_EQ(text(panel, "Default"), "0");
}

TEST_F(UserInputPanelsTest, EnumInputFollowsDefaultItemsAndCommitsOnlyAChange)
{
    PanelBase* panel = add("EnumInput");
    auto* combo = viewOf<QComboBox>(panel);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->itemText(0), "item 1");
    EXPECT_EQ(combo->itemText(1), "item 2");

    set(panel, "Default", "0 \"red\" \"green\" \"blue\"");
    // The serialized form is the selected index followed by the quoted items, so new items in
    // Default replace those in Value too.
    EXPECT_EQ(text(panel, "Value"), "0 \"red\" \"green\" \"blue\"");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), "blue");

    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(printed->lines, Lines{"1 \"red\" \"green\" \"blue\""}) << listener.lastError();
    // Qt does not signal a current index that stays the same, so nothing is committed and the
    // count below remains 1.
    combo->setCurrentIndex(1); // the same entry again
    EXPECT_EQ(printed->lines.size(), 1u);
    EXPECT_EQ(text(panel, "Default"), "0 \"red\" \"green\" \"blue\"");
}

// On a slide the box is drawn through a proxy; its popup must open under the
// box where the view shows it, as wide as the box.
TEST_F(UserInputPanelsTest, EnumInputPopupOpensUnderTheBoxOnASlide)
{
    PanelElement* element = project.addPanel("EnumInput", "e", project.slide());
    element->setPosition(QPoint(200, 150));
    element->setSize(QSize(120, 24));
    SlideViewerScene scene;
    scene.showSlide(project.slide());
    QGraphicsView view(&scene);
    view.resize(600, 400);
    view.setSceneRect(0, 0, 600, 400);
    view.show();
    // The popup is checked in screen coordinates, so the window must be on screen before any point
    // is mapped.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The plug-in's own class (the test's copy has another meta-object).
    QComboBox* combo = nullptr;
    for (QGraphicsItem* item : scene.items())
        if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item))
            if (proxy->widget())
                combo = proxy->widget()->findChild<QComboBox*>();
    ASSERT_TRUE(combo);
    EXPECT_STREQ(combo->metaObject()->className(), "Bench::CustomComboBoxWidget");
    combo->showPopup();
    // The list view sits inside a separate popup container; the container is what has the screen
    // position and width to check.
    QWidget* popup = combo->view()->parentWidget();
    // The lower left corner of the box: x is 200 and y is 150 + 24 = 174, mapped from the scene to
    // the viewport and then to the screen.
    const QPoint under = view.viewport()->mapToGlobal(view.mapFromScene(QPointF(200, 174)));
    EXPECT_EQ(popup->pos(), under);
    EXPECT_EQ(popup->width(), 120);
    combo->hidePopup();
}

TEST_F(UserInputPanelsTest, TextInputIntegerCommitsEveryValidKeystroke)
{
    PanelBase* panel = add("TextInput");
    auto* edit = viewOf<QLineEdit>(panel);
    ASSERT_TRUE(edit);
    set(panel, "Text Validator", "2");
    // Choosing a validator replaces Default with that validator's own initial text, here "0", and
    // the open editor follows.
    EXPECT_EQ(text(panel, "Default"), "0");
    EXPECT_EQ(edit->text(), "0");
    edit->clear(); // an empty text is always accepted
    EXPECT_EQ(printed->lines, Lines{""}) << listener.lastError();
    // Drops the line printed by clear(), so the counts below start from the typed keys.
    printed->lines.clear();

    QTest::keyClicks(edit, "12");
    EXPECT_EQ(printed->lines, (Lines{"1", "12"})) << listener.lastError();
    // The text becomes "12a", which is refused: a dialog appears, Value stays at the last valid
    // "12", the editor keeps what was typed and the script does not run.
    QTest::keyClick(edit, Qt::Key_A);
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Error");
    EXPECT_EQ(presenter.presented()[0].text, "Syntax error: Not a valid integer: 12a");
    EXPECT_EQ(text(panel, "Value"), "12");
    EXPECT_EQ(edit->text(), "12a");
    EXPECT_EQ(printed->lines.size(), 2u);

    // Selecting everything first empties the field in one edit; deleting one character at a time
    // would pass through "12" and "1" and commit those as well.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(text(panel, "Value"), "");
    EXPECT_EQ(printed->lines, (Lines{"1", "12", ""}));
}

TEST_F(UserInputPanelsTest, TextInputDecimalAcceptsThousandsAndRefusesTwoPoints)
{
    PanelBase* panel = add("TextInput");
    set(panel, "Text Validator", "1");
    EXPECT_EQ(text(panel, "Default"), "0.0");
    EXPECT_EQ(text(panel, "Value"), "0.0");
    set(panel, "Value", "1,234.5");
    // The text is kept as entered, thousands comma included, and is not rewritten as a plain
    // number.
    EXPECT_EQ(text(panel, "Value"), "1,234.5");
    // A store from code reports a refused text by an exception, where typing into the editor shows
    // a dialog.
    EXPECT_THROW(set(panel, "Value", "1.2.3"), Poco::SyntaxException);
    EXPECT_THROW(set(panel, "Default", "x"), Poco::SyntaxException);
    EXPECT_EQ(text(panel, "Default"), "0.0");
    // A refused store changes neither setting: Value still holds the text accepted before the two
    // throws.
    EXPECT_EQ(text(panel, "Value"), "1,234.5");
    set(panel, "Text Validator", "0");
    // Going back to validator 0 discards the number and brings back that validator's initial text.
    EXPECT_EQ(text(panel, "Value"), "Text here");
}

TEST_F(UserInputPanelsTest, TextAreaStoresPlainTextWithoutAScript)
{
    PanelBase* panel = add("TextArea");
    auto* area = viewOf<QTextEdit>(panel);
    ASSERT_TRUE(area);
    // The text edit is a scroll area, so the keys are sent to its viewport, the child widget that
    // shows the text.
    QTest::keyClicks(area->viewport(), "hi");
    EXPECT_EQ(text(panel, "Value"), "hi");
    // Qt shows this as rich text; Value keeps what the user sees.
    set(panel, "Value", "<b>bold</b>");
    EXPECT_EQ(text(panel, "Value"), "bold");
    // add() gives this type no script, so the missing lines follow from that; the null context
    // below is the direct check.
    EXPECT_TRUE(printed->lines.empty());
    EXPECT_EQ(panel->scriptContext(), nullptr);
}

// A reopened project restores each saved setting in bag order, as the
// project reader does; every panel comes back at its Default.
TEST_F(UserInputPanelsTest, SavedPanelsReopenAtTheirDefaults)
{
    const std::vector<std::pair<QString, std::vector<std::pair<std::string, std::string>>>> saved =
        {
            {"CheckBox", {{"Default", "1"}}},
            {"EnumInput", {{"Default", "2 \"a\" \"b\" \"c\""}}},
            {"FileInput",
             {{"Default", "${HOME}/x.txt"}, {"Filter", "Text (*.txt)"}, {"OpenMode", "1"}}},
            {"RangeInput", {{"Min", "200"}, {"Max", "300"}, {"Step", "0.5"}, {"Default", "250"}}},
            {"TextInput", {{"Text Validator", "2"}, {"Default", "1,000"}}},
            {"TextArea", {{"Default", "notes"}}},
        };
    for (const auto& [type, settings] : saved)
    {
        SCOPED_TRACE(type.toStdString());
        PanelBase* original = add(type, "saved" + type);
        for (const auto& [name, value] : settings)
            set(original, name, value);
        set(original, "Value", text(original, "Value")); // Value is never saved
        // Needs a name of its own, since the script finds its panel by name.
        PanelBase* reopened = add(type, "reopened" + type);
        Names names;
        original->properties().enumerate(names);
        // Bag order matters for TextInput: Text Validator comes before Default, so its reset of
        // Default happens first and "1,000" is stored over it. The other way round, the reset
        // would wipe the restored text.
        for (const std::string& name : names)
        {
            const auto& property = original->properties().get(name);
            // Skips Value, which is not serializable, and Script, whose text names the original
            // panel: copied over, it would make the reopened panel print the original's Value.
            if (!property.isSerializable() || name == "Script")
                continue;
            try
            {
                set(reopened, name, text(original, name));
            }
            catch (const Poco::Exception&)
            {
                // A refused setting is the reader's to report; reading goes on.
            }
        }
        EXPECT_EQ(text(reopened, "Default"), text(original, "Default"));
        // Value was not copied, so it can match only because the store into Default carried over
        // to it.
        EXPECT_EQ(text(reopened, "Value"), text(original, "Value"));
    }
}

TEST_F(UserInputPanelsTest, ScreenshotOfTheSixPanelsOnASlide)
{
    const std::vector<std::pair<QString, QRect>> placed = {
        {"CheckBox", {20, 20, 24, 24}},    {"EnumInput", {60, 20, 140, 26}},
        {"FileInput", {220, 20, 200, 26}}, {"RangeInput", {20, 60, 120, 26}},
        {"TextInput", {160, 60, 160, 26}}, {"TextArea", {20, 100, 300, 70}},
    };
    std::map<QString, PanelBase*> panels;
    for (const auto& [type, geometry] : placed)
    {
        PanelElement* element = project.addPanel(type, type, project.slide());
        element->setPosition(geometry.topLeft());
        element->setSize(geometry.size());
        panels[type] = element->getInternalPanel();
    }
    set(panels["CheckBox"], "Default", "1");
    set(panels["RangeInput"], "Default", "42.5");
    set(panels["FileInput"], "Default", "/home/user/data/run-04.csv");
    set(panels["TextArea"], "Default", "Notes on\ntwo lines");
    SlideViewerScene scene;
    scene.showSlide(project.slide());
    // Holds all the panels with a 20 pixel margin: the rightmost ends at 220 + 200 = 420 and the
    // lowest at 100 + 70 = 170.
    QImage shot(440, 190, QImage::Format_ARGB32);
    shot.fill(QColor(235, 238, 242));
    {
        // The inner block ends the painter before the image is saved and read.
        QPainter painter(&shot);
        // Source and target have the same size, so image pixels equal scene coordinates. Pixel
        // (300, 160) therefore lies in the text area, which starts at (20, 100) and is 300 x 70,
        // well away from its two short lines.
        scene.render(&painter, QRectF(shot.rect()), QRectF(0, 0, 440, 190));
    }
    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    EXPECT_TRUE(shot.save(QString(SCREENSHOT_FOLDER) + "/user-input-panels.png"));
    // The text area's white field.
    EXPECT_EQ(shot.pixel(300, 160), qRgb(255, 255, 255));
}

} // namespace
} // namespace Bench
