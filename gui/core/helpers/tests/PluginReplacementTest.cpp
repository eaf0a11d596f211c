// Replacing missing plug-in versions by loaded ones: which version is chosen,
// what the user is asked, and that the moved blocks and panels run on. The
// plug-ins are real libraries built at several versions, each in a folder of
// its own; a project file names the version each block and panel came from.
#include "Bench/PluginReplacement.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PluginLocations.h"
#include "Bench/Project.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/VersionedPluginProject.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Bench
{
namespace
{

using ElementHelpers::findReplacementPlugins;
using ElementHelpers::PluginReplacements;
using ElementHelpers::replaceCompatiblePlugins;
using ElementHelpers::showPluginAutoresolver;
using Testing::displayNames;
using Testing::projectText;

// Takes no project argument, because the helper looks at the one open project. Each call builds a
// fresh list, so a test can call it again after a switch and see what is still missing.
QList<PluginElement*> missingPlugins()
{
    QList<PluginElement*> missing;
    ElementHelpers::identifyMissingPlugins(missing);
    return missing;
}

// Goes through the factory, so the answer changes as soon as a block or panel has moved to a
// factory of another version. The display name carries name and version, as in "Versioned-2.0.0".
QString pluginOf(const PinManagerElement* instance)
{
    return instance->getFactory()->getPlugin()->getDisplayName();
}

// The plug-in of every block of "Main" and every panel, in order.
QStringList usedPlugins(const Project& project)
{
    // Entries read like "I0 Versioned-1.0.0", blocks before panels. Two such lists compare equal
    // only when no element changed its plug-in, its name or its place.
    QStringList used;
    for (const FilterElement* block : project.getFilterManager("Main")->getFilters())
        used.append(block->getElementName() + " " + pluginOf(block));
    for (const PanelElement* panel : project.getPanels())
        used.append(panel->getElementName() + " " + pluginOf(panel));
    return used;
}

// One project at a time: the project is a singleton.
class PluginReplacementTest : public ::testing::Test
{
protected:
    // Stands in for the user: answers are queued before the call that opens a dialog, and each
    // dialog is recorded. The record grows over a whole test, so a test that loops over cases must
    // clear it between them.
    Testing::AnsweringPresenter _presenter;
};

// The caller owns the result and puts it into a unique_ptr at once. It has to be destroyed before
// the next one is made, as two projects cannot exist together.
Testing::VersionedPluginProject* newProject()
{
    return new Testing::VersionedPluginProject("PluginReplacementTest", VERSIONED_PLUGINS);
}

// One block (or, for the GUI plug-in, one panel) per plug-in the project uses.
QString projectUsing(const QStringList& plugins)
{
    // Blocks and panels are collected apart because projectText takes them as separate lists.
    QStringList blocks, panels;
    for (const QString& plugin : plugins)
    {
        // Counting both lists gives a number that is unique across blocks and panels. For
        // {"Versioned-1.0.0", "FixturePanels-1.0.0"} the block becomes I0 and the panel I1, names
        // that the last test looks up.
        const QString name = QString("I%1").arg(blocks.size() + panels.size());
        // The name prefix alone decides between panel and block. A panel entry names just its
        // plug-in, as "I1:FixturePanels-1.0.0", while a block entry also needs a class, here
        // FilterZeta.
        if (plugin.startsWith("FixturePanels-"))
            panels.append(name + ":" + plugin);
        else
            blocks.append(name + ":FilterZeta:" + plugin);
    }
    return projectText(blocks, panels);
}

// One row of the search test: which versions exist, which plug-ins the project asks for, and
// everything findReplacementPlugins gives back.
struct FindCase
{
    const char* name;
    QStringList present; // on disk, not loaded
    QStringList loaded;
    QStringList uses;
    // True as soon as one missing plug-in has a replacement, even if others have none. It is false
    // both when nothing is missing and when nothing can be resolved.
    bool found;
    QStringList pairs; // "missing > replacement"
    // Missing plug-ins without any loaded version to take their place, in the order in which the
    // project uses them.
    QStringList unresolved;
    QStringList errors; // after the line the caller had
};

TEST_F(PluginReplacementTest, FindsTheHighestLoadedVersionOfEachMissingPlugin)
{
    // Expected only in the row where no plug-in at all can be resolved. In the mixed row
    // Gone-1.0.0 is returned as unresolved and the error list stays as it was.
    const QString notFound = "Error: The plugin %1 is not found/loaded";
    // In the second row 3.0.0 lies on disk but is not loaded, so it does not count. Of the loaded
    // 1.1.0, 2.0.0-rc1 and 2.0.0 the last wins, as a release ranks above its own candidate. The
    // later rows show that the candidate still ranks above 1.1.0, and that 0.9.0 is taken for
    // 1.0.0 when there is nothing newer: a step down is allowed.
    const FindCase cases[] = {
        {"nothing missing", {}, {"blocks-1.1.0"}, {"Versioned-1.1.0"}, false, {}, {}, {}},
        {"the highest loaded version",
         {"blocks-3.0.0"},
         {"blocks-1.1.0", "blocks-2.0.0-rc1", "blocks-2.0.0"},
         {"Versioned-1.0.0"},
         true,
         {"Versioned-1.0.0 > Versioned-2.0.0"},
         {},
         {}},
        {"a release candidate above an older release",
         {},
         {"blocks-2.0.0-rc1", "blocks-1.1.0"},
         {"Versioned-1.0.0"},
         true,
         {"Versioned-1.0.0 > Versioned-2.0.0-rc1"},
         {},
         {}},
        {"an older version when it is the only one",
         {},
         {"blocks-0.9.0"},
         {"Versioned-1.0.0"},
         true,
         {"Versioned-1.0.0 > Versioned-0.9.0"},
         {},
         {}},
        {"a GUI plug-in",
         {},
         {"blocks-2.0.0", "panels-1.1.0"},
         {"FixturePanels-1.0.0"},
         true,
         {"FixturePanels-1.0.0 > FixturePanels-1.1.0"},
         {},
         {}},
        {"one resolvable, one not",
         {},
         {"blocks-2.0.0"},
         {"Versioned-1.0.0", "Gone-1.0.0"},
         true,
         {"Versioned-1.0.0 > Versioned-2.0.0"},
         {"Gone-1.0.0"},
         {}},
        {"nothing resolvable",
         {"blocks-3.0.0"},
         {},
         {"Versioned-1.0.0", "Gone-1.0.0"},
         false,
         {},
         {"Versioned-1.0.0", "Gone-1.0.0"},
         {notFound.arg("Versioned-1.0.0"), notFound.arg("Gone-1.0.0")}},
    };
    for (const FindCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew in each turn and destroyed at its end, so that no version loaded for one row
        // can serve as a replacement in the next.
        std::unique_ptr<Testing::VersionedPluginProject> project(newProject());
        Testing::VersionedPluginProject& versions = *project;
        versions.present(c.present);
        versions.load(c.loaded);
        versions.open(projectUsing(c.uses));

        // The line already in the list shows that the search appends to the caller's errors and
        // does not clear them.
        QStringList errors{"earlier"};
        QList<PluginElement*> unresolved;
        PluginReplacements replacements;
        EXPECT_EQ(findReplacementPlugins(errors, missingPlugins(), unresolved, replacements),
                  c.found);

        QStringList pairs;
        // The key is the missing plug-in and the value its replacement. No row expects more than
        // one pair, so the map's iteration order does not matter here.
        for (auto it = replacements.begin(); it != replacements.end(); ++it)
            pairs.append(it.key()->getDisplayName() + " > " + it.value()->getDisplayName());
        EXPECT_EQ(pairs, c.pairs);
        EXPECT_EQ(displayNames(unresolved), c.unresolved);
        EXPECT_EQ(errors, QStringList{"earlier"} + c.errors);
    }
}

TEST_F(PluginReplacementTest, TheResolverListsWhatCanBeSwitchedAndIgnoreChangesNothing)
{
    const QString indent = "&nbsp;&nbsp;&nbsp; ";
    // Ends without punctuation on purpose: a full stop follows when every missing plug-in has a
    // replacement, a colon when the list of those without one comes next.
    const QString head = "<html>Some plugins required in the flow are missing";
    const QString switchable = "<br/>The following plugins can be switched:<br/>";
    // The old plug-in is written with name and version, the new one with its version alone. The
    // block line is shared by both cases, and in the second it comes after the unresolved plug-in.
    const QString blocks =
        indent + "<img src=\":/Bench/Plugin\"/> Versioned-1.0.0 &rarr; <b>2.0.0</b><br/>";
    const struct
    {
        const char* name;
        QStringList uses;
        QString text;
    } cases[] = {
        {"every missing plug-in has a replacement",
         {"Versioned-1.0.0", "FixturePanels-1.0.0"},
         head + ".<br/>" + switchable + blocks + indent +
             "<img src=\":/Bench/PluginPanel\"/> FixturePanels-1.0.0 &rarr; <b>1.1.0</b><br/>"},
        {"one has none",
         {"Gone-1.0.0", "Versioned-1.0.0"},
         head + ":<br/>" + indent + "<img src=\":/Bench/PluginMissing\"/> Gone-1.0.0<br/>" +
             switchable + blocks},
    };
    // Never shown. The resolver is expected to open its box without a parent in that case.
    QWidget hidden;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Testing::VersionedPluginProject> project(newProject());
        Testing::VersionedPluginProject& versions = *project;
        versions.load({"blocks-2.0.0", "panels-1.1.0"});
        versions.open(projectUsing(c.uses));
        // Taken before the dialogs, to be compared with the state after both of them.
        const QStringList usedBefore = usedPlugins(*versions.project());

        // Closed without a button, then Ignore.
        _presenter.answerReject();
        // The two answers are used up in the order they were queued, one per round below. Both
        // must have the same effect: the resolver returns false and changes nothing.
        _presenter.answerButtonText("Ignore");
        for (int round = 0; round < 2; ++round)
        {
            // Stays empty even in the case with Gone-1.0.0, since there the box itself names the
            // plug-in that has no replacement.
            QStringList errors;
            EXPECT_FALSE(showPluginAutoresolver(&hidden, errors));
            EXPECT_EQ(errors, QStringList());
        }

        // An ASSERT, because the lines below index the first and second dialog and must not run
        // with fewer.
        ASSERT_EQ(_presenter.presented().size(), 2u);
        const Testing::PresentedDialog& box = _presenter.presented()[0];
        EXPECT_EQ(box.className, "QMessageBox");
        EXPECT_EQ(box.title, "Missing plugins");
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, QMessageBox::Information);
        EXPECT_EQ(box.buttons, (QStringList{"Apply", "Ignore"}));
        EXPECT_EQ(box.parent, nullptr) << "a hidden parent is no parent";
        EXPECT_EQ(_presenter.presented()[1].text, c.text);
        // The presenter belongs to the fixture and outlives this turn. Without clearing it the
        // second case would count four dialogs instead of two.
        _presenter.clear();

        // Every plug-in these cases use is missing and each is named once, so the count equals the
        // length of the list: nothing was resolved behind the user's back.
        EXPECT_EQ(missingPlugins().size(), c.uses.size());
        EXPECT_EQ(usedPlugins(*versions.project()), usedBefore);
    }
}

TEST_F(PluginReplacementTest, TheResolverShowsNothingWhenNothingCanBeReplaced)
{
    std::unique_ptr<Testing::VersionedPluginProject> project(newProject());
    Testing::VersionedPluginProject& versions = *project;
    // First half: the version the project asks for is loaded, so nothing is missing and there is
    // nothing to ask or to report.
    versions.load({"blocks-1.1.0"});
    versions.open(projectUsing({"Versioned-1.1.0"}));
    QStringList errors;
    EXPECT_FALSE(showPluginAutoresolver(nullptr, errors));
    EXPECT_EQ(errors, QStringList());

    versions.open(projectUsing({"Versioned-1.0.0", "Gone-1.0.0"}));
    // Takes away the only loaded version, 1.1.0, which would otherwise be offered for 1.0.0. With
    // no candidate left the resolver reports both plug-ins as errors instead of opening a box.
    versions.blocks("1.1.0")->unload();
    EXPECT_FALSE(showPluginAutoresolver(nullptr, errors));
    EXPECT_EQ(errors, (QStringList{"Error: The plugin Versioned-1.0.0 is not found/loaded",
                                   "Error: The plugin Gone-1.0.0 is not found/loaded"}));
    EXPECT_TRUE(_presenter.presented().empty());
}

TEST_F(PluginReplacementTest, ApplyMovesBlocksAndPanelsThatThenRunWithTheirValuesAndLinks)
{
    std::unique_ptr<Testing::VersionedPluginProject> project(newProject());
    Testing::VersionedPluginProject& versions = *project;
    // Present on disk but not loaded, so the blocks must end up on 2.0.0, the highest loaded
    // version, and not on 3.0.0.
    versions.present({"blocks-3.0.0"});
    versions.load({"blocks-1.1.0", "blocks-2.0.0", "panels-1.1.0"});
    // The 3 at the end of the Scale entry is its Gain, a saved value that has to survive the
    // switch. The two links cross both kinds of element: block to block and block to panel.
    const QStringList problems = versions.open(
        projectText({"Count:BlockCount:Versioned-1.0.0", "Scale:FilterScale:Versioned-1.0.0:3"},
                    {"Label:FixturePanels-1.0.0"}, {"Count>Scale", "Scale>Label"}));
    // Opening may leave messages about the missing versions, so the list need not be empty, but no
    // line may be an error.
    for (const QString& line : problems)
        EXPECT_FALSE(line.startsWith("Error")) << line.toStdString();
    ASSERT_EQ(versions.project()->getLinks().size(), 2);
    // The starting point: with its plug-in missing the block is in the project but disabled, which
    // is what Apply has to change.
    EXPECT_FALSE(versions.block("Scale")->isEnabled());

    QWidget parent;
    // Has to be visible for the box to take it as parent, unlike the hidden widget in the test of
    // Ignore.
    parent.show();
    _presenter.answerButtonText("Apply");
    QStringList errors;
    EXPECT_TRUE(showPluginAutoresolver(&parent, errors));
    EXPECT_EQ(errors, QStringList());
    ASSERT_EQ(_presenter.presented().size(), 1u);
    EXPECT_EQ(_presenter.presented()[0].parent, &parent);

    // Looked up by name only after the switch, so the checks see the elements the project holds
    // now.
    FilterElement* count = versions.block("Count");
    FilterElement* scale = versions.block("Scale");
    PanelElement* label = versions.panel("Label");
    EXPECT_EQ(pluginOf(count), "Versioned-2.0.0");
    EXPECT_EQ(pluginOf(scale), "Versioned-2.0.0");
    EXPECT_EQ(pluginOf(label), "FixturePanels-1.1.0");
    ASSERT_TRUE(count->isEnabled());
    ASSERT_TRUE(scale->isEnabled());
    ASSERT_TRUE(label->isEnabled());
    // Read from the block itself, this shows that the code of the new library answers and not just
    // that the factory entry changed.
    EXPECT_EQ(scale->getPropertyValue("Version"), "2.0.0");
    // Compared as a number, so the way the property writes its text, 3 or 3.0, makes no
    // difference.
    EXPECT_EQ(std::stod(scale->getPropertyValue("Gain")), 3.0);
    EXPECT_EQ(label->getPropertyValue("Text"), "Label text");
    for (const LinkElement* link : versions.project()->getLinks())
        EXPECT_TRUE(link->isActive());
    EXPECT_TRUE(missingPlugins().isEmpty());

    versions.startFlows();
    // Waits until the value at Scale has reached 30, which proves that data passes the link
    // between the moved blocks. With a gain of 3 a count of 10 gives 30, and any whole count gives
    // a multiple of 3, so the fmod check below fails if the gain was lost on a value such as 31.
    const double seen = Testing::waitForLast(scale, 30);
    EXPECT_GE(seen, 30);
    EXPECT_EQ(std::fmod(seen, 3.0), 0.0) << seen;
}

TEST_F(PluginReplacementTest, AFactoryTheReplacementLacksIsReportedOnceAndItsBlocksStay)
{
    std::unique_ptr<Testing::VersionedPluginProject> project(newProject());
    Testing::VersionedPluginProject& versions = *project;
    // Loads as version 2.0.0 of the same plug-in, but has no Alpha factory. BlockCount can move to
    // it and FilterAlpha cannot.
    versions.load({"blocks-2.0.0-without-alpha"});
    // Three blocks share the factory that is lacking, so an error per block would give three lines
    // where one is expected.
    versions.open(
        projectText({"Count:BlockCount:Versioned-1.0.0", "A1:FilterAlpha:Versioned-1.0.0",
                     "A2:FilterAlpha:Versioned-1.0.0", "A3:FilterAlpha:Versioned-1.0.0"}));
    QStringList errors;
    QList<PluginElement*> unresolved;
    PluginReplacements replacements;
    // The search matches plug-ins and does not look into their factories, so it still offers this
    // replacement. The gap shows up only during the replacing.
    ASSERT_TRUE(findReplacementPlugins(errors, missingPlugins(), unresolved, replacements));

    replaceCompatiblePlugins(errors, replacements);

    EXPECT_EQ(
        errors,
        QStringList{"Error: Cannot find block factory 'Alpha' from block plugin 'Versioned'"});
    EXPECT_EQ(pluginOf(versions.block("Count")), "Versioned-2.0.0");
    EXPECT_TRUE(versions.block("Count")->isEnabled());
    // Blocks without a counterpart keep their old factory and stay disabled, while Count, from the
    // same plug-in pair, has moved.
    for (const QString& name : {"A1", "A2", "A3"})
    {
        EXPECT_EQ(pluginOf(versions.block(name)), "Versioned-1.0.0") << name.toStdString();
        EXPECT_FALSE(versions.block(name)->isEnabled());
    }
    // The project still needs the old version for them.
    EXPECT_EQ(displayNames(missingPlugins()), QStringList{"Versioned-1.0.0"});
}

TEST_F(PluginReplacementTest, AReplacementThatCannotLoadEndsOnlyItsOwnPair)
{
    std::unique_ptr<Testing::VersionedPluginProject> project(newProject());
    Testing::VersionedPluginProject& versions = *project;
    versions.load({"blocks-2.0.0", "panels-1.1.0"});
    // Gives two pairs to replace, the block I0 and the panel I1, so that one can fail while the
    // other goes through.
    versions.open(projectUsing({"Versioned-1.0.0", "FixturePanels-1.0.0"}));
    QStringList errors;
    QList<PluginElement*> unresolved;
    PluginReplacements replacements;
    ASSERT_TRUE(findReplacementPlugins(errors, missingPlugins(), unresolved, replacements));
    // The block plug-in's file goes away after it was chosen.
    FilterPluginElement* chosen = versions.blocks("2.0.0");
    // The pair in replacements still points to this plug-in. Unloaded and without a path it cannot
    // be loaded again when the replacing reaches it.
    chosen->unload();
    chosen->setPath(QString());

    replaceCompatiblePlugins(errors, replacements);

    // One error for two pairs: the failure is recorded and does not stop the loop over the others.
    // An ASSERT, as the next check reads the first entry.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Not found: Cannot find the library file for "))
        << errors[0].toStdString();
    EXPECT_EQ(pluginOf(versions.block("I0")), "Versioned-1.0.0");
    // The panel's pair is carried out in full, whichever of the two was handled first.
    EXPECT_EQ(pluginOf(versions.panel("I1")), "FixturePanels-1.1.0");
    EXPECT_TRUE(versions.panel("I1")->isEnabled());
}

} // namespace
} // namespace Bench
