/*
 * Builds the running surroundings of a property dock test and gives the tests ways to read and
 * drive the dock's rows. The constructor loads the dock plug-ins and a block plug-in into the
 * project, creates a block in a flow and selects it in the window, which fills the dock's tree.
 * Tests then find a row by its name, take the editor from the row's second column, and read it
 * with shown() or change it with type(). The engine's own text can be read beside it to compare
 * the two.
 */
#include "QuillbenchVersion.h"
#include "Weft/Core/FlowManager.h"

#include "Bench/Testing/PropertyDockFixture.h"

#include "Bench/Common.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/HelpEngine.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/TestPlugins.h"

#include "Weft/Core/ComponentVersion.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

namespace Bench
{
namespace Testing
{

namespace
{

const char* const DockVersion = QB_BENCH_VERSION;

} // namespace

// The order of the checks matters: a spin box contains a line edit, and so does an editable combo
// box, so the plain line is tried after them. cleanText() leaves out a spin box's prefix and
// suffix.
QString shown(QWidget* editor)
{
    if (auto* box = editor->findChild<QCheckBox*>())
        return box->isChecked() ? "1" : "0";
    if (auto* box = editor->findChild<QComboBox*>())
        return QString::number(box->currentIndex());
    if (auto* spin = editor->findChild<QDoubleSpinBox*>())
        return spin->cleanText();
    if (auto* spin = editor->findChild<QSpinBox*>())
        return spin->cleanText();
    if (auto* line = editor->findChild<QLineEdit*>())
        return line->text();
    if (auto* button = editor->findChild<QPushButton*>())
        return button->text();
    return "?";
}

void type(QWidget* editor, const QString& text)
{
    // A spin box takes the keys itself and hands them to its line, as the
    // keyboard's focus does.
    if (auto* spin = editor->findChild<QAbstractSpinBox*>())
    {
        // Selecting everything first makes the typed keys replace the old text rather than add to
        // it.
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Return);
        return;
    }
    // An editor without a spin box must have a line edit, as the pointer is used unchecked.
    auto* line = editor->findChild<QLineEdit*>();
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
}

// The project and the window are members and exist before this body runs, so the docks are loaded
// into a live window and can then be found in it by name.
PropertyDockFixture::PropertyDockFixture()
{
    // Set before the help dock is loaded. This is static state that outlives the fixture, so the
    // destructor sets it again.
    HelpEngine::setApplicationDirectory(applicationFolder.path());
    for (const char* name : {"PropertyDock", "HelpDock"})
    {
        PanelPluginElement* plugin =
            project->createPanelPlugin(name, Weft::Core::ComponentVersion(DockVersion));
        plugin->setPath(QString("%1/BenchPlugin%2-%3.so")
                            .arg(QCoreApplication::applicationDirPath(), name, DockVersion));
        plugin->load();
    }
    FilterPluginElement* blocks =
        project->createFilterPlugin("PropertyTest", Weft::Core::ComponentVersion("1.0.0"));
    blocks->setPath(testPluginPath(Common::LibraryFilterPluginPrefix + "PropertyTest-1.0.0" +
                                   Common::LibraryPluginPostfix));
    blocks->load();
    flow = project->createFilterManager("Main");
    block = flow->createFilter(
        "Kinds", blocks->getFactory(FilterFactoryElement::filterRefToName("FilterEveryKind")));
    block->enable();
    dock = window.findChild<QDockWidget*>("PropertyDock");
    view = dock->findChild<QTreeWidget*>("propertiesView");
    window.notifySelectionChanged(block, true);
    // Taken last, so a test can tell its own undo steps from any made by the setup.
    undoCount = stack.count();
}

// Flows are stopped here, while the window, the project and the block still exist; the members are
// destroyed only after this body.
PropertyDockFixture::~PropertyDockFixture()
{
    project->getFlowManager().stopFilterManagers();
    HelpEngine::setApplicationDirectory(QString());
}

QStringList PropertyDockFixture::rowNames() const
{
    QStringList names;
    for (int row = 0; row < view->topLevelItemCount(); ++row)
        names << view->topLevelItem(row)->text(0);
    return names;
}

// Matches the whole name in column 0, top-level rows only; with several matches the first wins,
// with none the result is null.
QTreeWidgetItem* PropertyDockFixture::item(const QString& name) const
{
    const QList<QTreeWidgetItem*> found = view->findItems(name, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}

QWidget* PropertyDockFixture::editor(const QString& name) const
{
    QTreeWidgetItem* row = item(name);
    return row ? view->itemWidget(row, 1) : nullptr;
}

// Reads the property of the block itself, not what the row's editor shows.
std::string PropertyDockFixture::engineText(const char* name) const
{
    return block->getProperty(name).get();
}

FilterPluginElement* PropertyDockFixture::loadBuiltPlugin(const char* plugin, const char* version)
{
    FilterPluginElement* blocks =
        project->createFilterPlugin(plugin, Weft::Core::ComponentVersion(version));
    blocks->setPath(QCoreApplication::applicationDirPath() + "/" +
                    Common::LibraryFilterPluginPrefix + plugin + "-" + version +
                    Common::LibraryPluginPostfix);
    blocks->load();
    return blocks;
}

} // namespace Testing
} // namespace Bench
