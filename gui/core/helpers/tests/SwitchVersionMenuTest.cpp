// The switch-version menu over real plug-in libraries built at several
// versions: its title and entries, switching one or several blocks and panels
// (as one undo step), a switch that fails, and a context that goes away.
// Switched blocks keep running, beside blocks of another version.
#include "Bench/SwitchVersionMenu.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/VersionedPluginProject.h"
#include "Bench/UndoEngine.h"

#include <QAction>
#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Bench
{
namespace
{

using Instances = SwitchVersionMenu::Instances;
using Testing::projectText;

QString menuPluginOf(const PinManagerElement* instance)
{
    return instance->getFactory()->getPlugin()->getDisplayName();
}

QStringList entriesOf(const SwitchVersionMenu& menu)
{
    QStringList entries;
    for (const QAction* action : menu.actions())
        entries.append(action->text() + "=" + action->data().toString());
    return entries;
}

// Chooses the entry of that version.
void choose(SwitchVersionMenu& menu, const QString& version)
{
    for (QAction* action : menu.actions())
    {
        if (action->text() == version)
        {
            action->trigger();
            return;
        }
    }
    FAIL() << "no entry " << version.toStdString();
}

class SwitchVersionMenuTest : public ::testing::Test
{
protected:
    FilterFactoryElement* factory(const QString& version, const QString& name) const
    {
        return _versions.blocks(version)->getFactory(name);
    }

    Testing::VersionedPluginProject _versions{"SwitchVersionMenuTest", VERSIONED_PLUGINS};
    Testing::AnsweringPresenter _presenter;
    QUndoStack _stack;
    UndoEngine _undo{_versions.project(), _stack};
    SwitchVersionMenu _menu;
    QSignalSpy _switched{&_menu, &SwitchVersionMenu::versionSwitched};
};

TEST_F(SwitchVersionMenuTest, WithoutContextTheMenuIsEmpty)
{
    _menu.setCountVisible(true);
    EXPECT_EQ(_menu.title(), "Switch version");
    EXPECT_TRUE(_menu.actions().isEmpty());
    EXPECT_FALSE(_menu.hasOtherVersions());
    EXPECT_EQ(_menu.getPluginContext(), nullptr);
    EXPECT_TRUE(_menu.getInstances().isEmpty());
}

TEST_F(SwitchVersionMenuTest, EntriesAreTheOtherLoadedVersionsLowestFirst)
{
    _versions.present({"blocks-2.0.0"});
    _versions.load(
        {"blocks-1.0.0", "blocks-1.1.0", "blocks-0.9.0", "panels-1.0.0", "panels-1.1.0"});
    _versions.open(projectText({"Z:FilterZeta:Versioned-1.0.0"}, {"P:FixturePanels-1.0.0"}));

    _menu.setContext(factory("1.0.0", "Zeta"));
    EXPECT_EQ(entriesOf(_menu), (QStringList{"0.9.0=0.9.0", "1.1.0=1.1.0"}));
    EXPECT_TRUE(_menu.hasOtherVersions());
    EXPECT_EQ(_menu.getPluginContext(), _versions.blocks("1.0.0"));

    _menu.setContext(_versions.panels("1.1.0"));
    EXPECT_EQ(entriesOf(_menu), QStringList{"1.0.0=1.0.0"});
    EXPECT_EQ(_menu.getPluginContext(), _versions.panels("1.1.0"));

    // Neither a plug-in nor a factory.
    _menu.setContext(_versions.block("Z"));
    EXPECT_TRUE(_menu.actions().isEmpty());
    EXPECT_FALSE(_menu.hasOtherVersions());
    EXPECT_EQ(_menu.getPluginContext(), nullptr);
}

TEST_F(SwitchVersionMenuTest, TheTitleCountsTheInstances)
{
    _versions.load({"blocks-1.0.0", "panels-1.0.0"});
    _versions.open(projectText({"Z:FilterZeta:Versioned-1.0.0", "M1:BlockMid:Versioned-1.0.0",
                                "M2:BlockMid:Versioned-1.0.0"},
                               {"P1:FixturePanels-1.0.0", "P2:FixturePanels-1.0.0"}));
    const struct
    {
        ElementBase* context;
        Instances instances;
        bool countVisible;
        QString title;
    } cases[] = {
        {_versions.blocks("1.0.0"), {}, true, "Switch version (3 blocks)"},
        {factory("1.0.0", "Zeta"), {}, true, "Switch version (1 block)"},
        {_versions.blocks("1.0.0"), {}, false, "Switch version"},
        {_versions.blocks("1.0.0"),
         {_versions.block("M1"), _versions.block("M2")},
         true,
         "Switch version (2 blocks)"},
        {_versions.panels("1.0.0"), {}, true, "Switch version (2 panels)"},
        {_versions.panels("1.0.0"), {_versions.panel("P2")}, true, "Switch version (1 panel)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title.toStdString());
        SwitchVersionMenu menu;
        menu.setCountVisible(c.countVisible);
        menu.setInstances(c.instances);
        menu.setContext(c.context);
        EXPECT_EQ(menu.title(), c.title);
    }
}

TEST_F(SwitchVersionMenuTest, SeveralInstancesSwitchAsOneUndoStep)
{
    _versions.load({"blocks-1.0.0", "blocks-2.0.0"});
    _versions.open(
        projectText({"Z:FilterZeta:Versioned-1.0.0", "A1:FilterAlpha:Versioned-1.0.0",
                     "A2:FilterAlpha:Versioned-1.0.0", "A3:FilterAlpha:Versioned-1.0.0"}));
    _stack.clear();

    _menu.setContext(factory("1.0.0", "Zeta"));
    choose(_menu, "2.0.0");
    ASSERT_EQ(_stack.count(), 1);
    EXPECT_FALSE(_stack.text(0).startsWith("Change version of")) << _stack.text(0).toStdString();
    EXPECT_EQ(menuPluginOf(_versions.block("Z")), "Versioned-2.0.0");
    EXPECT_TRUE(_versions.block("Z")->isEnabled());
    EXPECT_EQ(_switched.count(), 1);

    _menu.setContext(factory("1.0.0", "Alpha"));
    choose(_menu, "2.0.0");
    ASSERT_EQ(_stack.count(), 2);
    EXPECT_EQ(_stack.text(1), "Change version of block factory 'Alpha' instances");
    EXPECT_EQ(_undo.getPendingMacroCount(), 0);
    for (const QString& name : {"A1", "A2", "A3"})
    {
        EXPECT_EQ(menuPluginOf(_versions.block(name)), "Versioned-2.0.0");
        EXPECT_TRUE(_versions.block(name)->isEnabled());
    }
    EXPECT_EQ(_switched.count(), 2);
    EXPECT_TRUE(_presenter.presented().empty());

    _stack.undo();
    for (const QString& name : {"A1", "A2", "A3"})
    {
        EXPECT_EQ(menuPluginOf(_versions.block(name)), "Versioned-1.0.0");
        EXPECT_TRUE(_versions.block(name)->isEnabled());
    }
    EXPECT_EQ(menuPluginOf(_versions.block("Z")), "Versioned-2.0.0");
}

TEST_F(SwitchVersionMenuTest, FailuresAreShownInOneWarningAndTheOthersStillSwitch)
{
    _versions.load({"blocks-1.0.0", "blocks-1.1.0", "blocks-2.0.0-without-alpha"});
    _versions.open(projectText({"Z:FilterZeta:Versioned-1.0.0", "A1:FilterAlpha:Versioned-1.0.0",
                                "A2:FilterAlpha:Versioned-1.0.0"}));
    const QString lacking =
        "   The block factory 'Alpha' doesn't exist from block plugin 'Versioned'";
    const QString gone = "   Cannot find the compatible version 1.1.0 of block plugin "
                         "'Versioned-1.0.0'";

    _menu.setContext(_versions.blocks("1.0.0"));
    choose(_menu, "2.0.0");

    ASSERT_EQ(_presenter.presented().size(), 1u);
    const Testing::PresentedDialog& box = _presenter.presented()[0];
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(box.parent, &_menu);
    EXPECT_EQ(box.text, "Runtime exception: Switching version:\n" + lacking + "\n" + lacking);
    EXPECT_EQ(_switched.count(), 1);
    EXPECT_EQ(_undo.getPendingMacroCount(), 0);
    EXPECT_EQ(menuPluginOf(_versions.block("Z")), "Versioned-2.0.0");
    for (const QString& name : {"A1", "A2"})
    {
        EXPECT_EQ(menuPluginOf(_versions.block(name)), "Versioned-1.0.0");
        EXPECT_TRUE(_versions.block(name)->isEnabled());
    }

    // An entry whose version went away since the menu was filled.
    _presenter.clear();
    _menu.setContext(factory("1.0.0", "Alpha"));
    ASSERT_EQ(entriesOf(_menu), (QStringList{"1.1.0=1.1.0", "2.0.0=2.0.0"}));
    _versions.project()->removePlugin(_versions.blocks("1.1.0"));
    choose(_menu, "1.1.0");
    ASSERT_EQ(_presenter.presented().size(), 1u);
    EXPECT_EQ(_presenter.presented()[0].text,
              "Runtime exception: Switching version:\n" + gone + "\n" + gone);
    EXPECT_EQ(_switched.count(), 2);
}

TEST_F(SwitchVersionMenuTest, CommonPluginAndCompatibility)
{
    _versions.load({"blocks-1.0.0", "blocks-1.1.0", "panels-1.0.0"});
    _versions.open(projectText({"Z1:FilterZeta:Versioned-1.0.0", "Z2:FilterZeta:Versioned-1.0.0",
                                "N:FilterZeta:Versioned-1.1.0", "G:FilterZeta:Gone-1.0.0"},
                               {"P1:FixturePanels-1.0.0", "P2:FixturePanels-1.0.0"}));
    ElementBase* z1 = _versions.block("Z1");
    ElementBase* z2 = _versions.block("Z2");
    ElementBase* p1 = _versions.panel("P1");
    ElementBase* flow = _versions.project()->getFilterManager("Main");
    const struct
    {
        const char* name;
        Instances set;
        PluginElement* common;
        bool compatible;
    } cases[] = {
        {"nothing", {}, nullptr, true},
        {"two blocks of one plug-in", {z1, z2}, _versions.blocks("1.0.0"), true},
        {"two versions of one plug-in", {z1, _versions.block("N")}, nullptr, true},
        {"two plug-ins", {z1, _versions.block("G")}, nullptr, true},
        {"two panels", {p1, _versions.panel("P2")}, _versions.panels("1.0.0"), true},
        {"a block and a panel", {z1, p1}, nullptr, false},
        {"a block and a flow", {z1, flow}, nullptr, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SwitchVersionMenu::commonPluginOf(c.set), c.common);
        EXPECT_EQ(SwitchVersionMenu::isCompatible(c.set), c.compatible);
    }

    EXPECT_EQ(SwitchVersionMenu::instancesOf(_versions.blocks("1.0.0")), (Instances{z1, z2}));
    EXPECT_EQ(SwitchVersionMenu::instancesOf(factory("1.0.0", "Zeta")), (Instances{z1, z2}));
    EXPECT_TRUE(SwitchVersionMenu::instancesOf(z1).isEmpty());
    EXPECT_TRUE(SwitchVersionMenu::hasInstances(_versions.panels("1.0.0")));
    EXPECT_FALSE(SwitchVersionMenu::hasInstances(factory("1.0.0", "Mid")));
}

TEST_F(SwitchVersionMenuTest, DestroyingTheContextEmptiesTheMenu)
{
    _versions.load({"blocks-1.0.0", "blocks-1.1.0"});
    _versions.open(projectText({"Z:FilterZeta:Versioned-1.1.0"}));
    _menu.setCountVisible(true);

    // Unloading drops the factories nothing uses; the plug-in stays.
    _menu.setContext(_versions.blocks("1.0.0"));
    _versions.blocks("1.0.0")->unload();
    EXPECT_EQ(_menu.getContext(), _versions.blocks("1.0.0"));
    EXPECT_EQ(entriesOf(_menu), QStringList{"1.1.0=1.1.0"});

    _versions.project()->removePlugin(_versions.blocks("1.0.0"));
    EXPECT_EQ(_menu.getContext(), nullptr);
    EXPECT_EQ(_menu.title(), "Switch version");
    EXPECT_TRUE(_menu.actions().isEmpty());
    EXPECT_FALSE(_menu.hasOtherVersions());
}

TEST_F(SwitchVersionMenuTest, SwitchedBlocksKeepTheirValuesAndLinksAndRunBesideAnotherVersion)
{
    _versions.load({"blocks-1.0.0", "blocks-2.0.0", "panels-1.0.0", "panels-1.1.0"});
    _versions.open(
        projectText({"Count:BlockCount:Versioned-1.0.0", "Double:FilterScale:Versioned-1.0.0:2",
                     "Five:FilterScale:Versioned-1.0.0:5"},
                    {"Label:FixturePanels-1.0.0"}, {"Count>Double", "Double>Five", "Five>Label"}));
    FilterElement* five = _versions.block("Five");
    _versions.startFlows();
    ASSERT_GT(Testing::waitForLast(five, 1), 0);

    _menu.setInstances({five});
    _menu.setContext(_versions.blocks("1.0.0"));
    choose(_menu, "2.0.0");

    EXPECT_TRUE(_presenter.presented().empty());
    ASSERT_TRUE(five->isEnabled());
    EXPECT_EQ(five->getPropertyValue("Version"), "2.0.0");
    EXPECT_EQ(_versions.block("Double")->getPropertyValue("Version"), "1.0.0");
    EXPECT_EQ(std::stod(five->getPropertyValue("Gain")), 5.0);
    for (const LinkElement* link : _versions.project()->getLinks())
        EXPECT_TRUE(link->isActive());
    // Blocks of both versions pass data in one running flow.
    const double seen = Testing::waitForLast(five, 100);
    EXPECT_GE(seen, 100);
    EXPECT_EQ(std::fmod(seen, 10.0), 0.0) << seen;

    PanelElement* label = _versions.panel("Label");
    SwitchVersionMenu panels;
    panels.setContext(_versions.panels("1.0.0"));
    choose(panels, "1.1.0");
    EXPECT_EQ(menuPluginOf(label), "FixturePanels-1.1.0");
    EXPECT_TRUE(label->isEnabled());
    EXPECT_EQ(label->getPropertyValue("Text"), "Label text");
    for (const LinkElement* link : _versions.project()->getLinks())
        EXPECT_TRUE(link->isActive());
}

} // namespace
} // namespace Bench
