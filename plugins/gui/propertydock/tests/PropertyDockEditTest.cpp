// The property dock's editors, one per class of property: the block's rows
// and what each shows, an edit of each kind as one undo step that one undo
// takes back, a value the engine refuses, the colour dialog, and an editor a
// plug-in registers.
#include "Bench/Testing/PropertyDockFixture.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/PropertyEditor.h"
#include "Bench/PropertyEditorRegistry.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/QtPrinters.h"
#include "QtUtil/TextEditorWidget.h"

#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/PropertyTextForm.h"

#include <Poco/Exception.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QWheelEvent>

#include <functional>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::shown;
using Testing::type;

// Each test works a row's real widget, reached through editor(name), and then compares the
// engine's text, what the row shows and the undo stack. The fixture supplies the block, the flow,
// the window, the stack and a presenter that answers dialogs and records what was presented. An
// answer has to be given to the presenter before the click that opens the dialog. The rows are the
// block's unless a test selects the flow, either for a property of its own or to have the block's
// editors made anew on the way back. MarkedEditor, near the end, is a small registered editor for
// the registry test.
class PropertyDockEditTest : public Testing::PropertyDockFixture
{
};

TEST_F(PropertyDockEditTest, RowsAreTheBlocksBagInOrderWithTheirValues)
{
    QStringList bag;
    for (PropertyElement* property : block->getProperties())
        bag << property->getElementName();
    // Whole lists are compared, so a row in the wrong place fails as well as a missing one.
    EXPECT_EQ(rowNames(), bag);

    const struct
    {
        const char* name;
        const char* widget; // the editor's first widget
        // What shown() gives for the row: a check box reads as 1 or 0 and a combo box as its
        // current index, hence "0" for Slow and "-1" for a list without entries.
        const char* shows;
    } rows[] = {
        {"Gain", "QDoubleSpinBox", "1.5"},
        {"Count", "QSpinBox", "3"},
        {"Enabled", "QCheckBox", "1"},
        {"Mode", "QComboBox", "0"},
        {"Label", "QLineEdit", "abc"},
        // Its variables as stored, not expanded.
        {"Path", "QLineEdit", "${HOME}/in.csv"},
        {"Weights", "QLineEdit", "1,2"},
        {"Positive", "QSpinBox", "1"},
        {"Locked", "QCheckBox", "0"},
        {"Reset", "QPushButton", "Execute"},
        {"Resets", "QSpinBox", "0"},
        {"Passes", "QSpinBox", "0"},
        {"Script", "QPushButton", "return 1"},
        {"Sensors", "QComboBox", "-1"}, // no entries yet
    };
    // The loop looks rows up by name and would not notice one the table leaves out; a property
    // added to the block fails here until it has its line.
    ASSERT_EQ(rowNames().size(), static_cast<int>(std::size(rows)));
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        QWidget* widget = editor(r.name);
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->layout(), nullptr);
        // The class name is compared exactly, so a Q_OBJECT subclass of the expected widget fails
        // here although findChild would still find it.
        EXPECT_STREQ(widget->layout()->itemAt(0)->widget()->metaObject()->className(), r.widget);
        EXPECT_EQ(shown(widget), r.shows);
    }
    auto* mode = editor("Mode")->findChild<QComboBox*>();
    ASSERT_EQ(mode->count(), 2);
    EXPECT_EQ(mode->itemText(0), "Slow");
    EXPECT_EQ(mode->itemText(1), "Fast");
    // A list filled later shows its entries once they come.
    const auto& sensors = dynamic_cast<const Weft::Core::EnumKeyProperty<int, std::string, 0>&>(
        *block->getProperty("Sensors").getInternal());
    // The keys 4 and 7 differ from the positions 0 and 1, so that a mix-up of key and index cannot
    // pass.
    sensors.addChoice(4, "Accelerometer");
    sensors.addChoice(7, "Gyroscope");
    auto* sensorBox = editor("Sensors")->findChild<QComboBox*>();
    ASSERT_EQ(sensorBox->count(), 2);
    EXPECT_EQ(sensorBox->itemText(1), "Gyroscope");
    EXPECT_EQ(shown(editor("Sensors")), "0");
    // Chosen, an entry is written as its key.
    sensorBox->setCurrentIndex(1);
    // Position 1 holds key 7: the engine's text is the key while the row still shows the index.
    EXPECT_EQ(engineText("Sensors"), "7");
    EXPECT_EQ(shown(editor("Sensors")), "1");

    dock->resize(360, 420);
    // Saving the picture does not create its folder.
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(dock->grab().save(SCREENSHOT_FOLDER "/property-dock-kinds.png"));

    // The steps of a range stop at its bounds, so that no arrow or wheel
    // asks for a value the property refuses.
    auto* count = editor("Count")->findChild<QSpinBox*>();
    // From 3, twenty steps would reach 23 and stop at 10; thirty down from there would reach -20
    // and stop at 0. Each call starts where the one before it ended.
    count->stepBy(20);
    EXPECT_EQ(engineText("Count"), "10");
    count->stepBy(-30);
    EXPECT_EQ(engineText("Count"), "0");
    count->stepBy(2);
    EXPECT_EQ(engineText("Count"), "2");
    EXPECT_TRUE(presenter.presented().empty());
}

TEST_F(PropertyDockEditTest, EachEditIsOneUndoStepThatOneUndoTakesBack)
{
    const QString chosenFile = applicationFolder.filePath("run.txt");
    QFile(chosenFile).open(QIODevice::WriteOnly);
    QStringList fileFilters;
    // Starts as the opposite of what is expected, so the check after the loop fails if the
    // dialog's answer never ran.
    QFileDialog::AcceptMode fileMode = QFileDialog::AcceptSave;
    const struct
    {
        const char* name;
        std::function<void(QWidget*)> edit;
        const char* after; // null: the chosen file
    } edits[] = {
        {"Gain", [](QWidget* e) { e->findChild<QDoubleSpinBox*>()->setValue(2.75); }, "2.75"},
        {"Count", [](QWidget* e) { e->findChild<QSpinBox*>()->setValue(10); }, "10"},
        {"Enabled", [](QWidget* e) { e->findChild<QCheckBox*>()->click(); }, "0"},
        {"Mode", [](QWidget* e) { e->findChild<QComboBox*>()->setCurrentIndex(1); }, "1"},
        {"Label", [](QWidget* e) { type(e, "new label"); }, "new label"},
        {"Path",
         [&](QWidget* e)
         {
             presenter.answer(
                 [&](QDialog& dialog)
                 {
                     // A cast to a reference throws if the row opens some other dialog.
                     auto& files = dynamic_cast<QFileDialog&>(dialog);
                     fileFilters = files.nameFilters();
                     fileMode = files.acceptMode();
                     files.selectFile(chosenFile);
                     // Called through the QDialog reference because QFileDialog makes done()
                     // protected.
                     dialog.done(QDialog::Accepted);
                     return dialog.result();
                 });
             e->findChild<QToolButton*>("browseButton")->click();
         },
         nullptr},
        {"Weights", [](QWidget* e) { type(e, "3,4.5,-1"); }, "3,4.5,-1"},
        {"Script",
         [&](QWidget* e)
         {
             presenter.answer(
                 [](QDialog& dialog)
                 {
                     dialog.findChild<QtUtil::TextEditorWidget*>()->setText("return 2");
                     return int(QDialog::Accepted);
                 });
             e->findChild<QPushButton*>()->click();
         },
         "return 2"},
    };
    for (const auto& e : edits)
    {
        SCOPED_TRACE(e.name);
        const std::string before = engineText(e.name);
        // The index is compared and not the count: an undone command stays on the stack for redo,
        // so undo lowers the index but leaves the count.
        const int steps = stack.index();

        e.edit(editor(e.name));

        const std::string after = e.after ? e.after : chosenFile.toStdString();
        EXPECT_EQ(engineText(e.name), after);
        EXPECT_EQ(shown(editor(e.name)), QString::fromStdString(after));
        // Stops the test if nothing was recorded, since the undo below would then have no step of
        // this edit to take back.
        ASSERT_EQ(stack.index(), steps + 1);
        // The index counts the commands done, so its value from before the edit is the position of
        // the new command.
        EXPECT_EQ(stack.text(steps), QString("Change property '%1'").arg(e.name));
        stack.undo();
        EXPECT_EQ(engineText(e.name), before);
        EXPECT_EQ(shown(editor(e.name)), QString::fromStdString(before));
        EXPECT_EQ(stack.index(), steps);
    }
    EXPECT_EQ(fileFilters, QStringList{"*.csv *.txt"});
    EXPECT_EQ(fileMode, QFileDialog::AcceptOpen);
    EXPECT_TRUE(presenter.presented().size() == 2) << "the file and the script dialogs only";
}

TEST_F(PropertyDockEditTest, ARefusedValueShowsTheEnginesTextOnceAndChangesNothing)
{
    // The expected text comes from the engine's own reader, so new wording there needs no change
    // here. If the reader stopped throwing, this would stay empty, and a search for an empty text
    // succeeds in any box; hence the assertion after it.
    std::string badVector;
    try
    {
        std::vector<double> parsed;
        Weft::Core::PropertyTextForm<std::vector<double>>::read("abc", parsed);
    }
    catch (const Poco::Exception& e)
    {
        badVector = e.displayText();
    }
    ASSERT_FALSE(badVector.empty());
    const struct
    {
        const char* name;
        std::function<void(QWidget*)> edit;
        // displayText() puts the exception's name before the message, so each expected text is
        // built from a real exception of the same class.
        std::string engineText;
    } refusals[] = {
        {"Positive", [](QWidget* e) { e->findChild<QSpinBox*>()->setValue(-5); },
         Poco::DataFormatException("Must be a positive value").displayText()},
        {"Weights", [](QWidget* e) { type(e, "abc"); }, badVector},
        // A number outside the range is the property's to refuse, not the
        // spin box's to bring within it.
        {"Count", [](QWidget* e) { type(e, "12"); },
         Poco::RangeException("12 does not fit in [0;10], (step : 0)").displayText()},
        {"Count", [](QWidget* e) { type(e, "-1"); },
         Poco::RangeException("-1 does not fit in [0;10], (step : 0)").displayText()},
    };
    for (const auto& r : refusals)
    {
        SCOPED_TRACE(r.name);
        // Count comes twice and every line expects exactly one box, so those of the previous line
        // have to go first.
        presenter.clear();
        const std::string before = engineText(r.name);

        r.edit(editor(r.name));

        ASSERT_EQ(presenter.presented().size(), 1u);
        EXPECT_EQ(presenter.presented()[0].title, "Property error");
        // The box holds the engine's text HTML-escaped, so the expected text is escaped before the
        // search.
        EXPECT_TRUE(presenter.presented()[0].text.contains(
            QString::fromStdString(r.engineText).toHtmlEscaped()))
            << presenter.presented()[0].text;
        EXPECT_EQ(engineText(r.name), before);
        // The editor must drop what was typed: after "12" in Count, the row is back at its old
        // value.
        EXPECT_EQ(shown(editor(r.name)), QString::fromStdString(before));
        EXPECT_EQ(stack.count(), undoCount);
    }
}

TEST_F(PropertyDockEditTest, AFlowsColourIsChosenInTheColourDialog)
{
    // Color is a property of the flow, so its row exists only while the flow is selected.
    window.notifySelectionChanged(flow, true);
    presenter.answer(
        [](QDialog& dialog)
        {
            // Pale enough for the flow to keep it as it is.
            dialog.setProperty("currentColor", QColor("#88aacc"));
            return int(QDialog::Accepted);
        });
    editor("Color")->findChild<QPushButton*>()->click();
    EXPECT_EQ(flow->getProperty("Color").get(), "#88aacc");
    EXPECT_EQ(stack.text(stack.count() - 1), "Change property 'Color'");
}

// An editor a plug-in brings for properties it knows: here, by name.
class MarkedEditor : public PropertyEditor
{
public:
    MarkedEditor(PropertyElement& property, QWidget* parent) : PropertyEditor(property, parent)
    {
        // showValue() writes through this pointer, so the label must exist before a value is
        // shown.
        _label = new QLabel(this);
        // The name by which the test tells this editor from the built-in one.
        _label->setObjectName("marked");
        hold(_label);
    }

protected:
    // Reads the property each time and keeps no copy, so a value set from elsewhere shows at the
    // next call.
    void showValue() override { _label->setText(QString::fromStdString(getProperty().get())); }

private:
    // Owned by this editor as its Qt parent.
    QLabel* _label;
};

TEST_F(PropertyDockEditTest, AnEditorAddedByAPluginComesFirstUntilRemoved)
{
    PropertyEditorRegistry& registry = PropertyEditorRegistry::instance();
    int calls = 0;
    const int id = registry.add(
        [&calls](PropertyElement& property, QWidget* parent) -> PropertyEditor*
        {
            // Counts the properties it declines too, so an unchanged count later proves that it
            // was not asked at all.
            ++calls;
            // Null declines the property and leaves it to the other editors: Gain keeps its spin
            // box.
            return property.getElementName() == "Label" ? new MarkedEditor(property, parent)
                                                        : nullptr;
        });
    // One that takes itself out while the registry asks it.
    int once = 0;
    // The id is known only once add() has returned, so the lambda holds the variable by reference
    // and reads it when asked.
    once = registry.add(
        [&registry, &once](PropertyElement&, QWidget*) -> PropertyEditor*
        {
            registry.remove(once);
            return nullptr;
        });
    // Going to the flow and back has the block's editors made anew, this time with the added ones
    // asked.
    window.notifySelectionChanged(flow, true);
    window.notifySelectionChanged(block, true);

    auto* marked = editor("Label")->findChild<QLabel*>("marked");
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->text(), "abc");
    EXPECT_NE(editor("Gain")->findChild<QDoubleSpinBox*>(), nullptr) << "the others stay";
    // Set on the property itself, not through the dock, to see that a plug-in's editor follows
    // outside changes too.
    block->getProperty("Label").set("changed");
    EXPECT_EQ(marked->text(), "changed");

    registry.remove(id);
    const int callsBefore = calls;
    window.notifySelectionChanged(flow, true);
    window.notifySelectionChanged(block, true);
    EXPECT_EQ(calls, callsBefore);
    EXPECT_NE(editor("Label")->findChild<QLineEdit*>(), nullptr);
}

// The wheel over an editor the user has not clicked scrolls the dock and
// changes no value; once the editor has the focus the wheel steps it.
TEST_F(PropertyDockEditTest, TheWheelScrollsTheDockUntilAnEditorHasTheFocus)
{
    window.show();
    // A widget gets the keyboard focus only in the active window, and the second half of each pass
    // depends on it.
    QApplication::setActiveWindow(&window);
    dock->resize(300, 120);
    ASSERT_GT(view->verticalScrollBar()->maximum(), 0) << "the rows must not fit";
    const auto wheel = [](QWidget* widget)
    {
        const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
        // An angle of 120 is one notch of a common wheel, and the minus sign turns it down.
        QWheelEvent event(inside, widget->mapToGlobal(inside.toPoint()), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget, &event);
    };
    const struct
    {
        const char* row;
        const char* before;
        // Down is the next entry in a combo box, 0 to 1, but one step less in a spin box: 3 to 2,
        // and 1.5 to 0.5.
        const char* focused; // after one wheel step down with the focus
    } rows[] = {{"Mode", "0", "1"}, {"Count", "3", "2"}, {"Gain", "1.5", "0.5"}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.row);
        QWidget* row = editor(r.row);
        ASSERT_NE(row, nullptr);
        QWidget* field = row->layout()->itemAt(0)->widget();
        // The pass before left the dock scrolled and its field focused. Without this reset the
        // check for scrolling could hold without any scrolling in this pass.
        view->verticalScrollBar()->setValue(0);
        view->setFocus();
        // Taken anew in each pass, before the wheel that must record nothing; the focused wheel at
        // the end of a pass does change a value.
        const int steps = stack.count();
        wheel(field);
        EXPECT_EQ(shown(row), r.before);
        EXPECT_GT(view->verticalScrollBar()->value(), 0) << "the dock scrolled";
        EXPECT_EQ(stack.count(), steps) << "no step recorded";

        field->setFocus();
        // Without the focus the next wheel would only scroll, and the failure would look like one
        // of stepping.
        ASSERT_TRUE(field->hasFocus());
        wheel(field);
        EXPECT_EQ(shown(row), r.focused);
    }
}

} // namespace
} // namespace Bench
