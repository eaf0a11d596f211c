// The dock's list editors on real panels: the Color panel's ranged colours
// and the enumeration input's own items. Each edit made in the list dialog
// is one undo step that restores the exact text, and the panel's next tick
// maps by the new list; a bound that is no number is refused with a box and
// changes nothing.
#include "Bench/Testing/PropertyDockFixture.h"

#include "Bench/Common.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/TimerPanelBase.h"

#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QUndoStack>

#include <functional>
#include <string>

namespace Bench
{
namespace
{

// Used both as the registered version and in the library's file name, so the panel libraries
// beside the test must be built with this same version.
const char* const ListPanelsVersion = "3.6.0-dev1";

// Google Test builds a new fixture for each test, so both panels start from their default property
// texts and no test sees another's edits.
class PropertyListEditTest : public Testing::PropertyDockFixture
{
protected:
    PropertyListEditTest()
    {
        colors = addPanel("BasicPanels", "Color", "Colors");
        choice = addPanel("UserInputPanelsInternal", "EnumInput", "Choice");
    }

    // The order matters: the path must be set before load(), and the factory exists only once the
    // library is loaded. The panel is enabled before it is returned.
    PanelElement* addPanel(const QString& plugin, const QString& type, const QString& name)
    {
        PanelPluginElement* panels =
            project->createPanelPlugin(plugin, Weft::Core::ComponentVersion(ListPanelsVersion));
        // For "BasicPanels" the name between the platform's prefix and postfix is
        // "BasicPanels-3.6.0-dev1".
        panels->setPath(QString("%1/%2%3-%4%5")
                            .arg(QCoreApplication::applicationDirPath(),
                                 Common::LibraryPanelPluginPrefix, plugin, ListPanelsVersion,
                                 Common::LibraryPluginPostfix));
        panels->load();
        PanelElement* panel = project->createPanel(name, panels->getFactory(type));
        panel->enable();
        return panel;
    }

    // Opens the list dialog of a row and lets act edit it; act's result is the dialog's.
    void editList(PanelElement* panel, const char* row, std::function<int(QDialog&)> act)
    {
        // The dock shows the rows of the selected element, so the panel is selected before its row
        // is looked up.
        window.notifySelectionChanged(panel, true);
        // Set before the click below, since that click opens the dialog that act answers.
        presenter.answer(std::move(act));
        QWidget* rowEditor = editor(row);
        ASSERT_NE(rowEditor, nullptr) << row;
        // The enumeration's row opens its list with "itemsButton", the ranged colours' row with
        // "editButton"; whichever button the row has decides.
        if (auto* items = rowEditor->findChild<QToolButton*>("itemsButton"))
            items->click();
        else
            rowEditor->findChild<QPushButton*>("editButton")->click();
    }

    PanelElement* colors = nullptr;
    PanelElement* choice = nullptr;
};

// The dialog must hold a table named "listTable"; the result is dereferenced without a check.
QTableWidget& tableOf(QDialog& dialog)
{
    return *dialog.findChild<QTableWidget*>("listTable");
}

void press(QDialog& dialog, const char* button)
{
    dialog.findChild<QPushButton*>(button)->click();
}

// Closes the dialog through done() and hands back the result the dialog itself holds, which an act
// passes on to the presenter.
int accepted(QDialog& dialog)
{
    dialog.done(QDialog::Accepted);
    return dialog.result();
}

// Rows and columns count from 0. The cell must already have an item, so a new row is added with
// "addButton" before its cells are set.
void setCell(QDialog& dialog, int row, int column, const QString& text)
{
    tableOf(dialog).item(row, column)->setText(text);
}

// Makes the row current, which is the row that the add, remove, move and choose buttons work on.
void selectRow(QDialog& dialog, int row)
{
    tableOf(dialog).setCurrentCell(row, 0);
}

// Runs each edit of the table from the same starting text, because the loop undoes it before the
// next one. An edit's expected text can therefore be read without regard to the edits above it.
TEST_F(PropertyListEditTest, EachListEditIsOneUndoStepThatRestoresTheText)
{
    // A range is written as {colour;minimum;maximum}, matching table columns 0, 1 and 2.
    const QString red = "{#ff0000;0;0.9}", green = "{#00ff00;1;2}";
    // The leading number is the index of the selected item, counted from 0; the quoted items
    // follow.
    const QString items = "0 \"item 1\" \"item 2\"";
    const struct
    {
        const char* what;
        bool ranges; // else the enumeration
        std::function<int(QDialog&)> act;
        QString after;
    } edits[] = {
        {"a range added after the current one", true,
         [](QDialog& d)
         {
             // Row 1 is the last of the two, so the added range becomes row 2, which the calls
             // below fill.
             selectRow(d, 1);
             press(d, "addButton");
             setCell(d, 2, 0, "#0000ff");
             setCell(d, 2, 1, "2");
             setCell(d, 2, 2, "3");
             QDir().mkpath(SCREENSHOT_FOLDER);
             d.grab().save(SCREENSHOT_FOLDER "/property-ranged-list.png");
             return accepted(d);
         },
         red + ", " + green + ", {#0000ff;2;3}"},
        {"bounds changed, the upper below the lower", true,
         [](QDialog& d)
         {
             // Column 2 is the maximum and column 1 the minimum, giving {#ff0000;5;-1}: the
             // reversed bounds are kept as typed, neither swapped nor refused.
             setCell(d, 0, 2, "-1");
             setCell(d, 0, 1, "5");
             return accepted(d);
         },
         "{#ff0000;5;-1}, " + green},
        {"a range removed", true,
         [](QDialog& d)
         {
             selectRow(d, 0);
             press(d, "removeButton");
             return accepted(d);
         },
         green},
        {"a range moved up", true,
         [](QDialog& d)
         {
             selectRow(d, 1);
             press(d, "upButton");
             return accepted(d);
         },
         green + ", " + red},
        {"a colour from the colour dialog", true,
         [this](QDialog& d)
         {
             // The colour dialog opens while the list dialog is still being answered, so its own
             // answer is registered before "chooseButton" is pressed. The reference cast throws if
             // some other dialog appears.
             presenter.answer(
                 [](QDialog& colorDialog)
                 {
                     dynamic_cast<QColorDialog&>(colorDialog).setCurrentColor(QColor(0, 0, 255));
                     return accepted(colorDialog);
                 });
             selectRow(d, 0);
             press(d, "chooseButton");
             return accepted(d);
         },
         "{#0000ff;0;0.9}, " + green},
        {"an item added and named", false,
         [](QDialog& d)
         {
             selectRow(d, 1);
             press(d, "addButton");
             // The quotes inside the name must come back escaped with backslashes, or they would
             // end the item early in the stored text.
             setCell(d, 2, 0, "third \"one\"");
             return accepted(d);
         },
         items + " \"third \\\"one\\\"\""},
        {"the selected item moved keeps the selection", false,
         [](QDialog& d)
         {
             // Item 1 is selected at index 0; moved down it stands at index 1, so the leading
             // number becomes 1 and still means the same item.
             selectRow(d, 0);
             press(d, "downButton");
             return accepted(d);
         },
         "1 \"item 2\" \"item 1\""},
        {"the selected item removed selects the first", false,
         [](QDialog& d)
         {
             selectRow(d, 0);
             press(d, "removeButton");
             return accepted(d);
         },
         "0 \"item 2\""},
        {"an item renamed", false,
         [](QDialog& d)
         {
             setCell(d, 0, 0, "first");
             return accepted(d);
         },
         "0 \"first\" \"item 2\""},
    };
    for (const auto& e : edits)
    {
        SCOPED_TRACE(e.what);
        PanelElement* panel = e.ranges ? colors : choice;
        const char* row = e.ranges ? "RangedColors" : "Default";
        const std::string before = panel->getProperty(row).get();
        // The index is compared, not the count: after an undo the next push replaces the undone
        // step, so from the second edit on the count would stay the same.
        const int steps = stack.index();
        editList(panel, row, e.act);
        EXPECT_EQ(QString::fromStdString(panel->getProperty(row).get()), e.after);
        EXPECT_EQ(stack.index(), steps + 1);
        stack.undo();
        EXPECT_EQ(panel->getProperty(row).get(), before);
    }
    // The loop compares only with the text before each edit; this pins the actual starting texts
    // on which the expected results are built.
    EXPECT_EQ(QString::fromStdString(colors->getProperty("RangedColors").get()),
              red + ", " + green);
    EXPECT_EQ(QString::fromStdString(choice->getProperty("Default").get()), items);
}

// Sends one value to a panel's input, as a block of a flow would.
class ValueSource : public Weft::Core::Filter
{
public:
    ValueSource() : Filter("source", true), _out("out", this) {}
    const char* getType() const override { return "ValueSource"; }
    // Nothing to do here, as values leave only through send().
    void processData() override {}
    void send(Weft::Core::AbstractInputPin& to, double value)
    {
        // Connects on the first call only; later calls find the pin's source set and reuse the
        // connection.
        if (!to.getSource())
            _out.addTarget(to);
        _out.data() = CvxMatrixXd::Constant(1, 1, value);
        // Each value gets a later time than the one before: 1.0, 2.0, 3.0.
        _out.flush(_time += 1.0);
    }

private:
    Weft::Core::OutputPin<CvxMatrixXd> _out;
    double _time = 0.0;
};

// Follows one value, 2.5, through the default list, the edited list and the undone edit, so a
// changed colour can come only from the list.
TEST_F(PropertyListEditTest, ThePanelMapsByTheEditedListOnItsNextTick)
{
    auto* panel = dynamic_cast<TimerPanelBase*>(colors->getInternalPanel());
    ASSERT_NE(panel, nullptr);
    ValueSource source;
    // Sends a fresh value and ticks by hand, so the result does not depend on when a timer fires.
    const auto shownFor = [&](double value)
    {
        source.send(*colors->getInputPin("input#1")->getInternalPin(), value);
        panel->tick();
        return colors->getProperty("CurrentColor").get();
    };
    EXPECT_EQ(shownFor(2.5), "#ffffff"); // outside both ranges: the default
    editList(colors, "RangedColors",
             [](QDialog& d)
             {
                 selectRow(d, 1);
                 press(d, "addButton");
                 setCell(d, 2, 0, "#0000ff");
                 setCell(d, 2, 1, "2");
                 setCell(d, 2, 2, "3");
                 return accepted(d);
             });
    // The new range 2 to 3 holds 2.5, so its colour replaces the default.
    EXPECT_EQ(shownFor(2.5), "#0000ff");
    stack.undo();
    EXPECT_EQ(shownFor(2.5), "#ffffff");
}

TEST_F(PropertyListEditTest, TheSelectionIsChosenInTheRowItself)
{
    window.notifySelectionChanged(choice, true);
    auto* box = editor("Default")->findChild<QComboBox*>();
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), "item 2");
    const int steps = stack.index();
    box->setCurrentIndex(1);
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the test emits
    // it itself.
    emit box->activated(1);
    // Only the leading index changes, from 0 to 1; the items keep their text and order.
    EXPECT_EQ(choice->getProperty("Default").get(), "1 \"item 1\" \"item 2\"");
    EXPECT_EQ(stack.index(), steps + 1);
}

TEST_F(PropertyListEditTest, ABoundThatIsNoNumberIsRefusedAndChangesNothing)
{
    const std::string before = colors->getProperty("RangedColors").get();
    const int steps = stack.index();
    editList(colors, "RangedColors",
             [](QDialog& d)
             {
                 // Row 0, column 1 is the first range's minimum; the message counts rows from 1
                 // and so names "Row 1".
                 setCell(d, 0, 1, "abc");
                 return accepted(d);
             });
    // The box, then the dialog again, which the presenter rejects.
    ASSERT_GE(presenter.presented().size(), 3u);
    // With three entries (list dialog, box, list dialog again) this is index 1. The size check
    // above keeps the subtraction in range.
    const auto& box = presenter.presented()[presenter.presented().size() - 2];
    EXPECT_EQ(box.className, "QMessageBox");
    EXPECT_EQ(box.text, "Row 1: the minimum 'abc' is not a number");
    EXPECT_EQ(colors->getProperty("RangedColors").get(), before);
    EXPECT_EQ(stack.index(), steps);
}

} // namespace
} // namespace Bench
