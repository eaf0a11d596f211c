// The property dock loaded as the application loads it, beside the help
// dock, in the application's own main window, on a block of the property
// test plug-in: its rows, an edit of each kind as one undo step, refusals,
// a running flow, writability, commands and the help of the chosen row.
// Timing policy: changes made by a running flow are waited for with
// Testing::eventually, whose bound only keeps a fault from hanging the test.
// Before the Qt headers: the engine's graph has members named like Qt's keywords.
#include "Weft/Core/FlowManager.h"

#include "Bench/Common.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/HelpEngine.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyEditor.h"
#include "Bench/PropertyEditorRegistry.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/Eventually.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestPlugins.h"
#include "Bench/Testing/TestProject.h"
#include "QtUtil/TextEditorWidget.h"

#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/PropertyTextForm.h"

#include <Poco/Exception.h>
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
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

// Names both the version each panel plug-in is created with and the end of its library's file
// name, so the docks must be built under this same version to load.
const char* const DockVersion = "3.6.0-dev1";

// What a row's editor shows, as text.
QString shown(QWidget* editor)
{
    // The order of the questions matters, as findChild also looks at children's children: a spin
    // box holds a QLineEdit of its own, so the spin boxes are asked before the plain line. A row
    // matches by the first kind found.
    if (auto* box = editor->findChild<QCheckBox*>())
        return box->isChecked() ? "1" : "0";
    // The index, not the item's text, since the engine's text of a choice is its number: "Fast",
    // the second item of Mode, gives "1".
    if (auto* box = editor->findChild<QComboBox*>())
        return QString::number(box->currentIndex());
    // cleanText leaves out any prefix or suffix, so the result can be compared with the engine's
    // text.
    if (auto* spin = editor->findChild<QDoubleSpinBox*>())
        return spin->cleanText();
    if (auto* spin = editor->findChild<QSpinBox*>())
        return spin->cleanText();
    if (auto* line = editor->findChild<QLineEdit*>())
        return line->text();
    if (auto* button = editor->findChild<QPushButton*>())
        return button->text();
    // Matches none of the expected values, so a row with an unknown widget fails its comparison.
    return "?";
}

// Loads both docks into a real main window and selects one enabled block, so a test starts with
// that block's rows on show. The tests act on the row editors and compare three things: what the
// row shows, what the engine holds and what the undo stack recorded.
class PropertyDockTest : public ::testing::Test
{
protected:
    PropertyDockTest()
    {
        // Points the help at an empty temporary folder before the docks load; the destructor takes
        // the setting back.
        HelpEngine::setApplicationDirectory(applicationFolder.path());
        for (const char* name : {"PropertyDock", "HelpDock"})
        {
            PanelPluginElement* plugin =
                project->createPanelPlugin(name, Weft::Core::ComponentVersion(DockVersion));
            // The path has to be set before load(). For "HelpDock" it ends in
            // BenchPluginHelpDock-3.6.0-dev1.so, beside the test's executable.
            plugin->setPath(QString("%1/BenchPlugin%2-%3.so")
                                .arg(QCoreApplication::applicationDirPath(), name, DockVersion));
            plugin->load();
        }
        FilterPluginElement* blocks = project->createFilterPlugin(
            "PropertyTest", Weft::Core::ComponentVersion("1.0.0"));
        blocks->setPath(Testing::testPluginPath(Common::LibraryFilterPluginPrefix +
                                                "PropertyTest-1.0.0" +
                                                Common::LibraryPluginPostfix));
        blocks->load();
        flow = project->createFilterManager("Main");
        block = flow->createFilter(
            "Kinds", blocks->getFactory(FilterFactoryElement::filterRefToName("FilterEveryKind")));
        block->enable();
        dock = window.findChild<QDockWidget*>("PropertyDock");
        view = dock->findChild<QTreeWidget*>("propertiesView");
        // Fills the view: the rows are those of the selected element.
        window.notifySelectionChanged(block, true);
        // Taken last, so that steps the set-up may have left on the stack are not counted against
        // a test.
        undoCount = stack.count();
    }

    ~PropertyDockTest() override
    {
        // A test that stops at a failed ASSERT may leave its flow running. This body runs before
        // the members are destroyed, so the workers end while the window and the project still
        // exist.
        project->getFlowManager().stopFilterManagers();
        // The folder is deleted with the fixture, so the setting must not go on pointing to it.
        HelpEngine::setApplicationDirectory(QString());
    }

    // Top-level rows only, in the order they are displayed.
    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < view->topLevelItemCount(); ++row)
            names << view->topLevelItem(row)->text(0);
        return names;
    }

    // Matches the whole name, so "Reset" does not find "Resets". Gives null when there is no such
    // row, and the first one if a name came twice.
    QTreeWidgetItem* item(const QString& name) const
    {
        const QList<QTreeWidgetItem*> found = view->findItems(name, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Null for a missing row or a row without a widget. Tests look the editor up again after a
    // change of selection, because the rows are rebuilt and earlier pointers no longer hold.
    QWidget* editor(const QString& name) const
    {
        QTreeWidgetItem* row = item(name);
        return row ? view->itemWidget(row, 1) : nullptr;
    }

    // The value as the engine holds it, read past the dock, to set against what shown() reads from
    // the editor.
    std::string engineText(const char* name) const { return block->getProperty(name).get(); }

    // Types a new text into a line, as a user does, and presses Return.
    static void type(QWidget* editor, const QString& text)
    {
        auto* line = editor->findChild<QLineEdit*>();
        // Selected text is replaced by the first key; without this the new text would be added to
        // the old.
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }

    // The members are destroyed in reverse order, so the window goes before the presenter, the
    // project and this folder. The window is built from the project and must stay declared after
    // it.
    QTemporaryDir applicationFolder;
    Testing::TestProject project{"PropertyDockTest"};
    Testing::AnsweringPresenter presenter;
    MainWindow window{project.get(), nullptr};
    // Refers to the window's own stack, so it has to be declared after the window.
    QUndoStack& stack = window.undoStack();
    // This pointer and the three after it are set by the constructor and own nothing.
    FilterManagerElement* flow = nullptr;
    FilterElement* block = nullptr;
    QDockWidget* dock = nullptr;
    QTreeWidget* view = nullptr;
    int undoCount = 0;
};

TEST_F(PropertyDockTest, TheDockIsPlacedAndNamed)
{
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), "Properties");
    EXPECT_EQ(window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->headerItem()->text(0), "Name");
    EXPECT_EQ(view->headerItem()->text(1), "Value");
}

TEST_F(PropertyDockTest, RowsAreTheBlocksBagInOrderWithTheirValues)
{
    QStringList bag;
    // The expected order is read from the block itself, so only the table below has to change when
    // the test plug-in gains a property.
    for (PropertyElement* property : block->getProperties())
        bag << property->getElementName();
    EXPECT_EQ(rowNames(), bag);

    const struct
    {
        const char* name;
        const char* widget; // the editor's first widget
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
    };
    // Makes a property without an entry in the table fail here, as the loop checks just the names
    // it lists.
    ASSERT_EQ(rowNames().size(), static_cast<int>(std::size(rows)));
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        QWidget* widget = editor(r.name);
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->layout(), nullptr);
        // Compares the exact class name of the first widget in the layout; a subclass with its own
        // meta-object would not match.
        EXPECT_STREQ(widget->layout()->itemAt(0)->widget()->metaObject()->className(), r.widget);
        EXPECT_EQ(shown(widget), r.shows);
    }
    auto* mode = editor("Mode")->findChild<QComboBox*>();
    ASSERT_EQ(mode->count(), 2);
    EXPECT_EQ(mode->itemText(0), "Slow");
    EXPECT_EQ(mode->itemText(1), "Fast");
    // The bounds of a range are the spin box's.
    auto* count = editor("Count")->findChild<QSpinBox*>();
    EXPECT_EQ(count->minimum(), 0);
    EXPECT_EQ(count->maximum(), 10);

    dock->resize(360, 420);
    // Saving does not create folders, so the path is made first; mkpath also succeeds when it
    // already exists.
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(dock->grab().save(SCREENSHOT_FOLDER "/property-dock-kinds.png"));
}

TEST_F(PropertyDockTest, EachEditIsOneUndoStepThatOneUndoTakesBack)
{
    const QString chosenFile = applicationFolder.filePath("run.txt");
    // Creates the file empty, so that the dialog has an existing one to select. The temporary
    // QFile closes it at the end of the statement.
    QFile(chosenFile).open(QIODevice::WriteOnly);
    QStringList fileFilters;
    // Starts as the opposite of what is expected, so the check at the end passes only if the
    // dialog was really seen.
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
             // The answer is given before the click, because the dialog opens and is answered
             // while the click is still being handled.
             presenter.answer(
                 [&](QDialog& dialog)
                 {
                     // A cast to a reference throws if the dialog is of another kind, so a wrong
                     // dialog fails the test.
                     auto& files = dynamic_cast<QFileDialog&>(dialog);
                     fileFilters = files.nameFilters();
                     fileMode = files.acceptMode();
                     files.selectFile(chosenFile);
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
        // The index, not the count: an undone step stays on the stack until the next push drops
        // it. From index 4, an edit gives 5 and the undo gives 4 again, while the count stays 5.
        const int steps = stack.index();

        e.edit(editor(e.name));

        const std::string after = e.after ? e.after : chosenFile.toStdString();
        EXPECT_EQ(engineText(e.name), after);
        EXPECT_EQ(shown(editor(e.name)), QString::fromStdString(after));
        // Asserted, since the next line reads the step at the old index, which exists only if the
        // edit was pushed.
        ASSERT_EQ(stack.index(), steps + 1);
        EXPECT_EQ(stack.text(steps), QString("Change property '%1'").arg(e.name));
        stack.undo();
        EXPECT_EQ(engineText(e.name), before);
        EXPECT_EQ(shown(editor(e.name)), QString::fromStdString(before));
        EXPECT_EQ(stack.index(), steps);
    }
    EXPECT_EQ(fileFilters, QStringList{"*.csv *.txt"});
    EXPECT_EQ(fileMode, QFileDialog::AcceptOpen);
    // One dialog each for Path and Script: no other edit, and no undo, may open one.
    EXPECT_TRUE(presenter.presented().size() == 2) << "the file and the script dialogs only";
}

TEST_F(PropertyDockTest, ARefusedValueShowsTheEnginesTextOnceAndChangesNothing)
{
    std::string badVector;
    try
    {
        std::vector<double> parsed;
        // The engine's own reader is made to refuse the same text, so the expected message is not
        // written out here.
        Weft::Core::PropertyTextForm<std::vector<double>>::read("abc", parsed);
    }
    catch (const Poco::Exception& e)
    {
        badVector = e.displayText();
    }
    // Each text contains the empty string, so without this check a reader that refused nothing
    // would let the comparison below pass.
    ASSERT_FALSE(badVector.empty());
    const struct
    {
        const char* name;
        std::function<void(QWidget*)> edit;
        std::string engineText;
    } refusals[] = {
        {"Positive", [](QWidget* e) { e->findChild<QSpinBox*>()->setValue(-5); },
         Poco::DataFormatException("Must be a positive value").displayText()},
        {"Weights", [](QWidget* e) { type(e, "abc"); }, badVector},
    };
    // The refusal has to come from the engine. If the spin box cut -5 to a range of its own, no
    // dialog would appear and the count of one would fail.
    for (const auto& r : refusals)
    {
        SCOPED_TRACE(r.name);
        presenter.clear();
        const std::string before = engineText(r.name);

        r.edit(editor(r.name));

        ASSERT_EQ(presenter.presented().size(), 1u);
        EXPECT_EQ(presenter.presented()[0].title, "Property error");
        // The message is looked for in its escaped form, as the dialog's text is HTML: a "<" in it
        // would stand there as "&lt;".
        EXPECT_TRUE(presenter.presented()[0].text.contains(
            QString::fromStdString(r.engineText).toHtmlEscaped()))
            << presenter.presented()[0].text;
        EXPECT_EQ(engineText(r.name), before);
        EXPECT_EQ(shown(editor(r.name)), QString::fromStdString(before));
        // The count shows that no step was pushed at all, not even one that was then undone.
        EXPECT_EQ(stack.count(), undoCount);
    }
}

TEST_F(PropertyDockTest, ARunningFlowsChangesShowAndEditsGoOn)
{
    flow->getProperty("MinPeriod").set("5");
    flow->start();
    EXPECT_TRUE(Testing::eventually(
        [this]
        {
            // The test runs in the GUI thread, so the rows can change only when it handles the
            // events itself.
            QCoreApplication::processEvents();
            return shown(editor("Passes")).toInt() > 2;
        }));
    // An edit while the worker runs: the GUI does not wait on it for long.
    editor("Gain")->findChild<QDoubleSpinBox*>()->setValue(4);
    EXPECT_EQ(engineText("Gain"), "4");
    EXPECT_EQ(stack.text(stack.count() - 1), "Change property 'Gain'");
    flow->stop();
    QCoreApplication::processEvents();
    // The last count shows once the next tick has passed.
    EXPECT_TRUE(Testing::eventually(
        [this]
        {
            QCoreApplication::processEvents();
            // Compared with the engine's value, as the number of passes made before the stop
            // differs from run to run.
            return shown(editor("Passes")) == QString::fromStdString(engineText("Passes"));
        }));
}

TEST_F(PropertyDockTest, AnEditInProgressIsNotOverwritten)
{
    auto* line = editor("Label")->findChild<QLineEdit*>();
    line->selectAll();
    QTest::keyClicks(line, "typing");
    // Set in the engine while the line holds text not yet entered. The line keeps "typing", and
    // Return then writes it over "from a script".
    block->getProperty("Label").set("from a script");
    EXPECT_EQ(line->text(), "typing");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(engineText("Label"), "typing");
}

TEST_F(PropertyDockTest, TheBlocksWritableFlagShowsAtOnce)
{
    // Both widgets are fetched once and checked after each click, so the flag has to reach the
    // existing editor, not a rebuilt row.
    auto* path = editor("Path")->findChild<QLineEdit*>();
    auto* browse = editor("Path")->findChild<QToolButton*>("browseButton");
    ASSERT_FALSE(path->isReadOnly());
    editor("Locked")->findChild<QCheckBox*>()->click();
    EXPECT_TRUE(path->isReadOnly());
    EXPECT_FALSE(browse->isEnabled());
    editor("Locked")->findChild<QCheckBox*>()->click();
    EXPECT_FALSE(path->isReadOnly());
    EXPECT_TRUE(browse->isEnabled());
}

TEST_F(PropertyDockTest, EachClickRunsTheCommandOnce)
{
    auto* button = editor("Reset")->findChild<QPushButton*>();
    button->click();
    EXPECT_EQ(engineText("Resets"), "1");
    // The same button again: going from 1 to 2 shows that a click neither runs the command twice
    // nor uses the button up.
    button->click();
    EXPECT_EQ(engineText("Resets"), "2");
    EXPECT_EQ(shown(editor("Resets")), "2");
    EXPECT_TRUE(presenter.presented().empty());
}

TEST_F(PropertyDockTest, TheChosenRowIsTheCurrentPropertyTheHelpDockShows)
{
    std::vector<PropertyElement*> current;
    QObject::connect(&window, &MainWindow::currentPropertyChanged,
                     [&current](PropertyElement* property) { current.push_back(property); });
    view->setCurrentItem(item("Mode"));
    ASSERT_EQ(current.size(), 1u);
    // Compares addresses: the signal has to carry the block's own property, not another of the
    // same name.
    EXPECT_EQ(current[0], &block->getProperty("Mode"));
    auto* title = window.findChild<QDockWidget*>("HelpDock")->findChild<QLabel*>("titleWidget");
    EXPECT_TRUE(title->text().contains("Mode")) << title->text();
    // Another selection rebuilds the rows without telling a current property.
    window.notifySelectionChanged(flow, true);
    // Clearing and refilling a tree can move its current item, which must not be reported as the
    // user's choice.
    EXPECT_EQ(current.size(), 1u);
}

TEST_F(PropertyDockTest, TheRowsFollowTheSelection)
{
    // With two elements selected there is no single set of properties to show, so the view is
    // empty.
    window.notifySelectionChanged(QSet<ElementBase*>{block, flow}, true);
    EXPECT_TRUE(rowNames().isEmpty());

    window.notifySelectionChanged(flow, true);
    EXPECT_TRUE(rowNames().contains("MinPeriod"));

    // Nothing selected: the edited element, here the project.
    window.notifySelectionCleared(true);
    EXPECT_TRUE(rowNames().contains("Author"));

    // The block goes: its rows go with it.
    window.notifySelectionChanged(block, true);
    // The block is the selected element at this moment, so the view has to let go of its rows. The
    // test does not use the pointer afterwards.
    flow->removeFilter(block);
    EXPECT_FALSE(rowNames().contains("Gain"));
}

TEST_F(PropertyDockTest, AFlowsColourIsChosenInTheColourDialog)
{
    window.notifySelectionChanged(flow, true);
    // The colour is set by property name, so the answer needs no cast to the dialog's class.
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
        _label = new QLabel(this);
        // The name by which the test tells this label from those of other editors.
        _label->setObjectName("marked");
        hold(_label);
    }

protected:
    // Reads the engine's text anew each time, so the label follows a change made outside the dock.
    void showValue() override { _label->setText(QString::fromStdString(getProperty().get())); }

private:
    QLabel* _label;
};

TEST_F(PropertyDockTest, AnEditorAddedByAPluginComesFirstUntilRemoved)
{
    // The registry is shared by the whole process and the functions added here refer to local
    // variables, so both must be out of it before the test ends.
    PropertyEditorRegistry& registry = PropertyEditorRegistry::instance();
    int calls = 0;
    const int id = registry.add(
        [&calls](PropertyElement& property, QWidget* parent) -> PropertyEditor*
        {
            ++calls;
            // Null passes the property on, which is how the other rows keep their usual editors.
            return property.getElementName() == "Label" ? new MarkedEditor(property, parent)
                                                        : nullptr;
        });
    // One that takes itself out while the registry asks it.
    int once = 0;
    // The id is known only after add() returns, so the function holds the variable by reference
    // and reads it when it is first asked.
    once = registry.add(
        [&registry, &once](PropertyElement&, QWidget*) -> PropertyEditor*
        {
            registry.remove(once);
            return nullptr;
        });
    // The block is already selected; going to the flow and back makes its rows be built again, now
    // with the added editors.
    window.notifySelectionChanged(flow, true);
    window.notifySelectionChanged(block, true);

    auto* marked = editor("Label")->findChild<QLabel*>("marked");
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->text(), "abc");
    EXPECT_NE(editor("Gain")->findChild<QDoubleSpinBox*>(), nullptr) << "the others stay";
    block->getProperty("Label").set("changed");
    EXPECT_EQ(marked->text(), "changed");

    registry.remove(id);
    const int callsBefore = calls;
    window.notifySelectionChanged(flow, true);
    window.notifySelectionChanged(block, true);
    // An unchanged count shows that the removed function is not even asked, which the plain line
    // editor alone would not prove.
    EXPECT_EQ(calls, callsBefore);
    EXPECT_NE(editor("Label")->findChild<QLineEdit*>(), nullptr);
}

} // namespace
} // namespace Bench
