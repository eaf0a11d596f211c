// Panel elements and panel managers with real panels of the FixturePanels
// plug-in: stacking order, taking panels from another manager, look-ups,
// sizes while disabled and enabled, enabling and disabling with their pins
// and property values, switching factories, renaming and script contexts.
#include "PanelTestSupport.h"

#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelBase.h"
#include "Bench/RealInputPinElement.h"
#include "QtUtil/CssProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>

namespace Bench
{
namespace
{

using Testing::EventRecorder;
using Testing::failureOf;
using Log = std::vector<std::string>;

class PanelElementTest : public Testing::PanelProject
{
protected:
    QStringList order(const PanelManager& manager) const
    {
        QStringList names;
        for (const PanelElement* panel : manager.getPanels())
            names << panel->getElementName();
        return names;
    }
};

TEST_F(PanelElementTest, SlidesReorderTheirStack)
{
    PanelElement* a = slide->createPanel("a", label);
    PanelElement* b = slide->createPanel("b", box);
    PanelElement* c = slide->createPanel("c", label);
    EventRecorder events(slide);

    slide->movePanel(a, 2);
    EXPECT_EQ(order(*slide), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(events.log, (Log{"ChangeIndex(a, was 0)"}));
    EXPECT_EQ(a->getStackIndex(), 2);

    events.log.clear();
    slide->movePanel(a, 3);
    slide->movePanel(a, -1);
    a->setStackOrder(2);
    EXPECT_EQ(order(*slide), (QStringList{"b", "c", "a"}));
    EXPECT_TRUE(events.log.empty());

    slide->movePanelAfter(a, nullptr);
    EXPECT_EQ(order(*slide), (QStringList{"a", "b", "c"}));
    // Just above other, from below and from above.
    slide->movePanelAfter(a, b);
    EXPECT_EQ(order(*slide), (QStringList{"b", "a", "c"}));
    slide->movePanelAfter(c, b);
    EXPECT_EQ(order(*slide), (QStringList{"b", "c", "a"}));
    slide->movePanelAfter(c, c);
    slide->movePanelAfter(c, b);
    EXPECT_EQ(events.log,
              (Log{"ChangeIndex(a, was 2)", "ChangeIndex(a, was 0)", "ChangeIndex(c, was 2)"}));

    SlideElement* other = project->createSlide("Other");
    PanelElement* elsewhere = other->createPanel("x", box);
    EXPECT_THROW(slide->movePanelAfter(a, elsewhere), Poco::NotFoundException);
    EXPECT_THROW(slide->movePanel(elsewhere, 0), Poco::NotFoundException);
}

TEST_F(PanelElementTest, OnlySlidesHaveAZOrder)
{
    PanelElement* p = project->createPanel("p", box);
    project->createPanel("q", box);
    EXPECT_EQ(failureOf<Poco::IllegalStateException>([&] { project->movePanel(p, 1); }),
              "Cannot change the z-order of panel 'p'");
    EXPECT_EQ(order(*project), (QStringList{"p", "q"}));
}

TEST_F(PanelElementTest, GrabbingTakesAPanelFromAnotherManager)
{
    PanelElement* a = slide->createPanel("a", label);
    slide->createPanel("b", label);
    SlideElement* other = project->createSlide("Other");
    other->createPanel("z", box);
    PanelElement* b2 = other->createPanel("b", box);

    EXPECT_EQ(failureOf<Poco::ExistsException>([&] { slide->grabPanel(a); }),
              "Already grabbed panel 'a'");
    EXPECT_EQ(failureOf<Poco::ExistsException>([&] { slide->grabPanel(b2); }),
              "Another panel has already the same name 'b'");

    other->grabPanel(a);
    EXPECT_EQ(order(*slide), (QStringList{"b"}));
    EXPECT_EQ(order(*other), (QStringList{"z", "b", "a"}));
    EXPECT_EQ(a->getParent(), other);
    EXPECT_EQ(a->getContainer(), other);
}

TEST_F(PanelElementTest, ThePluginsStyleSheetGoesWithItsLastPanel)
{
    const auto installed = [this] {
        return project->getDefaultStyleSheet().find("QLabel { color: white; }") !=
               std::string::npos;
    };
    PanelElement* a = slide->createPanel("a", label);
    PanelElement* b = slide->createPanel("b", box);
    a->enable();
    b->enable();
    ASSERT_TRUE(installed());

    slide->removePanel(a);
    EXPECT_TRUE(installed()) << "another panel of the plug-in is left";
    SlideElement* other = project->createSlide("Other");
    other->grabPanel(b);
    EXPECT_TRUE(installed()) << "a panel that moves stays";
    other->removePanel(b);
    EXPECT_FALSE(installed());
}

TEST_F(PanelElementTest, CreatingFindingAndRemovingPanels)
{
    PanelElement* a = slide->createPanel("a", label);
    slide->createPanel("b", box);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(a->getSize(), QSize(-1, -1));
    EXPECT_EQ(slide->getPanel("a"), a);
    EXPECT_EQ(slide->getPanel(0), a);
    EXPECT_TRUE(slide->hasPanel("b"));

    const std::string missing = failureOf<Poco::NotFoundException>([&] { slide->getPanel(5); });
    EXPECT_NE(missing.find("'#5'"), std::string::npos) << missing;
    EXPECT_EQ(missing, failureOf<Poco::NotFoundException>([&] { slide->getPanel("#5"); }));

    EXPECT_EQ(failureOf<Poco::NullPointerException>([&] { slide->createPanel("c", nullptr); }),
              "Invalid pointer of panel factory");
    EXPECT_EQ(failureOf<Poco::ExistsException>([&] { slide->createPanel("a", box); }),
              "Already existing panel 'a'");
    EXPECT_THROW(slide->createPanel("", box), Poco::IllegalStateException);
    EXPECT_EQ(failureOf<Poco::NullPointerException>([&] { slide->removePanel(nullptr); }),
              "Invalid pointer of panel");
    PanelElement* elsewhere = project->createPanel("x", box);
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { slide->removePanel(elsewhere); }),
              "The panel 'x' doesn't exist");

    a->enable();
    EventRecorder events(slide);
    slide->removePanel(a);
    EXPECT_EQ(order(*slide), (QStringList{"b"}));
    EXPECT_EQ(events.log, (Log{"Destroy(value)", "Disabling(a)", "Destroy(a)"}));
}

TEST_F(PanelElementTest, ASizeSetWhileDisabledIsAppliedOnEnabling)
{
    PanelElement* panel = slide->createPanel("p", box);
    EventRecorder events(panel);
    panel->setSize(QSize(-1, 10));
    EXPECT_EQ(panel->getSize(), QSize(-1, -1));
    panel->setSize(QSize(300, 200));
    panel->setSize(QSize(300, 200));
    EXPECT_EQ(panel->getSize(), QSize(300, 200));
    EXPECT_EQ(events.log, (Log{"Resize(p, was -1x-1, undoable)"}));

    events.log.clear();
    panel->setProperty("Width", "1,200");
    EXPECT_EQ(panel->getSize(), QSize(1200, 200));
    EXPECT_EQ(events.log, (Log{"Resize(p, was 300x200)"}));

    events.log.clear();
    panel->enable();
    EXPECT_EQ(panel->getInternalPanel()->getSize(), QSize(1200, 200));
    EXPECT_EQ(panel->getSize(), QSize(1200, 200));
    EXPECT_EQ(events.log, (Log{"Enabling(p)", "Enabled(p)"}));

    // Kept across disabling.
    panel->disable();
    EXPECT_EQ(panel->getSize(), QSize(1200, 200));
    panel->enable();
    EXPECT_EQ(panel->getInternalPanel()->getSize(), QSize(1200, 200));
}

TEST_F(PanelElementTest, AnEnabledPanelIsResizedWithinItsRange)
{
    PanelElement* panel = slide->createPanel("p", label);
    panel->enable();
    EXPECT_EQ(panel->getSize(), QSize(60, 50));
    EventRecorder events(panel);

    panel->setSize(QSize(3000, 10));
    EXPECT_EQ(panel->getSize(), QSize(2000, 10));
    EXPECT_EQ(panel->getInternalPanel()->getSize(), QSize(2000, 10));
    EXPECT_EQ(events.log, (Log{"Resize(p, was 60x50, undoable)"}));

    events.log.clear();
    EXPECT_EQ(failureOf<Poco::RangeException>([&] { panel->setProperty("Width", "2001"); }),
              "2001 does not fit in [0;2000], (step : 0)");
    EXPECT_EQ(panel->getSize(), QSize(2000, 10));
    panel->setProperty("Height", "120");
    EXPECT_EQ(panel->getSize(), QSize(2000, 120));
    // The panel resized by its own side (a view) is reported, not undoable.
    panel->getInternalPanel()->resize(100, 100);
    EXPECT_EQ(panel->getSize(), QSize(100, 100));
    EXPECT_EQ(events.log, (Log{"Resize(p, was 2000x10)", "Resize(p, was 2000x120)"}));
}

TEST_F(PanelElementTest, APanelOfAPluginNotLoadedCannotBeEnabled)
{
    PanelPluginElement* missing =
        project->createPanelPlugin("Missing", Weft::Core::ComponentVersion("2.0.0"));
    PanelElement* panel = slide->createPanel("p", missing->createFactory("Gauge"));
    EventRecorder events(slide);
    EXPECT_EQ(failureOf<Poco::IllegalStateException>([&] { panel->enable(); }),
              "Cannot enable panel 'p' because the panel plugin 'Missing-2.0.0' is not loaded");
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_TRUE(events.log.empty());
}

TEST_F(PanelElementTest, EnablingAndDisablingKeepThePinElements)
{
    PanelElement* fresh = slide->createPanel("p", label);
    EventRecorder freshEvents(fresh);
    fresh->enable();
    // The first size becomes known.
    EXPECT_EQ(freshEvents.log,
              (Log{"Enabling(p)", "Create(value)", "Resize(p, was -1x-1)", "Enabled(p)"}));
    ASSERT_EQ(fresh->getInputPins().size(), 1);
    EXPECT_NE(fresh->getInputPin("value")->getInternalPin(), nullptr);

    // A pin prepared before the first enabling (links loaded from a file) is the one kept.
    PanelElement* panel = slide->createPanel("q", label);
    panel->prepareEmptyInputPin("value");
    RealInputPinElement* value = panel->getInputPin("value");
    EventRecorder events(panel);
    panel->enable();
    EXPECT_EQ(events.log, (Log{"Enabling(q)", "Resize(q, was -1x-1)", "Enabled(q)"}));
    ASSERT_EQ(panel->getInputPins(), (QList<RealInputPinElement*>{value}));
    EXPECT_NE(value->getInternalPin(), nullptr);

    events.log.clear();
    panel->disable();
    EXPECT_EQ(events.log, (Log{"Disabling(q)"}));
    EXPECT_EQ(panel->getInputPins(), (QList<RealInputPinElement*>{value}));
    EXPECT_EQ(value->getInternalPin(), nullptr);
    panel->disable();
    EXPECT_EQ(events.log, (Log{"Disabling(q)"}));

    panel->enable();
    EXPECT_EQ(panel->getInputPins(), (QList<RealInputPinElement*>{value}));
    EXPECT_NE(value->getInternalPin(), nullptr);
}

TEST_F(PanelElementTest, AllPropertyValuesAreKeptWhileDisabled)
{
    PanelElement* panel = slide->createPanel("p", label);
    panel->enable();
    panel->setProperty("Text", "hello");
    panel->setSize(QSize(300, 200));
    panel->disable();

    ASSERT_NE(panel->tryGetProperty("Text"), nullptr);
    EXPECT_EQ(panel->tryGetProperty("Text")->get(), "hello");
    EXPECT_EQ(panel->tryGetProperty("Width")->get(), "300");
    panel->setProperty("Text", "again");
    panel->setProperty("Height", "1,500");
    EXPECT_EQ(panel->getSize(), QSize(300, 1500));

    panel->enable();
    EXPECT_EQ(property<Weft::Core::ValueProperty<std::string>>(panel, "Text").get(), "again");
    EXPECT_EQ(panel->getInternalPanel()->getSize(), QSize(300, 1500));
    EXPECT_EQ(panel->getSize(), QSize(300, 1500));
}

TEST_F(PanelElementTest, AValueThatCannotBeRestoredIsReportedAfterEnabling)
{
    PanelElement* panel = slide->createPanel("p", label);
    panel->setProperty("Text", "kept");
    panel->setProperty("Dial", "7");
    EventRecorder events(panel);
    const std::string failure = failureOf<Poco::RuntimeException>([&] { panel->enable(); });
    EXPECT_NE(failure.find("Unable to restore correctly the state of "), std::string::npos)
        << failure;
    EXPECT_NE(failure.find("Dial"), std::string::npos) << failure;
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_EQ(events.log.back(), "Enabled(p)");
    EXPECT_EQ(property<Weft::Core::ValueProperty<std::string>>(panel, "Text").get(), "kept");
    EXPECT_EQ(panel->getInputPins().size(), 1);
}

TEST_F(PanelElementTest, SwitchingToAnotherPanelFactory)
{
    PanelElement* panel = slide->createPanel("p", box);
    panel->enable();
    panel->setSize(QSize(300, 200));
    EventRecorder events(panel);

    panel->setFactory(label);
    EXPECT_EQ(events.log, (Log{"Disabling(p)", "ChangeFactory(p)", "Enabling(p)", "Create(value)",
                               "Enabled(p)"}));
    ASSERT_TRUE(panel->isEnabled());
    EXPECT_EQ(panel->getInternalPanel()->getType(), "Label");
    EXPECT_EQ(panel->getInternalPanel()->getSize(), QSize(300, 200));
    EXPECT_EQ(panel->getPanelFactory(), label);
    EXPECT_TRUE(label->getInstances().contains(panel));
    EXPECT_FALSE(box->getInstances().contains(panel));

    FactoryElement* blocks =
        project->createFilterPlugin("Blocks", Weft::Core::ComponentVersion("1.0.0"))
            ->createFactory("Sum");
    EXPECT_EQ(failureOf<Poco::IllegalStateException>([&] { panel->setFactory(blocks); }),
              "The block factory 'Sum' should be a panel factory");
    EXPECT_EQ(failureOf<Poco::NullPointerException>(
                  [&] { panel->setFactory(static_cast<FactoryElement*>(nullptr)); }),
              "Invalid pointer of factory");
    EXPECT_EQ(panel->getPanelFactory(), label);
    EXPECT_TRUE(panel->isEnabled());
}

TEST_F(PanelElementTest, EnablingAttachesThePanelAndItsSlideToTheScriptContext)
{
    PanelElement* onSlide = slide->createPanel("p", label);
    onSlide->enable();
    const auto& elements = onSlide->getInternalPanel()->scriptContext()->getElements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements.at("self").getObject(), onSlide);
    EXPECT_EQ(elements.at("self").getTypeName(), "Bench::PanelElement *");
    EXPECT_EQ(elements.at("slide").getObject(), slide);
    EXPECT_EQ(elements.at("slide").getTypeName(), "Bench::SlideElement *");

    PanelElement* onProject = project->createPanel("q", label);
    onProject->enable();
    const auto& own = onProject->getInternalPanel()->scriptContext()->getElements();
    EXPECT_EQ(own.size(), 1u);
    EXPECT_EQ(own.count("self"), 1u);

    // A panel without a context is fine.
    PanelElement* plain = slide->createPanel("r", box);
    plain->enable();
    EXPECT_EQ(plain->getInternalPanel()->scriptContext(), nullptr);
}

TEST_F(PanelElementTest, PropertiesFollowTheLivePanel)
{
    PanelElement* panel = slide->createPanel("p", label);
    EXPECT_TRUE(panel->getProperties().isEmpty());
    panel->enable();
    EXPECT_NE(panel->tryGetProperty("Text"), nullptr);
    panel->setProperty("Text", "hello");
    EXPECT_EQ(property<Weft::Core::ValueProperty<std::string>>(panel, "Text").get(), "hello");
    panel->disable();
    EXPECT_EQ(panel->getInternalPanel(), nullptr);
    EXPECT_TRUE(panel->getProperties().isEmpty());
}

TEST_F(PanelElementTest, RenamingRenamesTheLivePanel)
{
    PanelElement* panel = slide->createPanel("p", label);
    slide->createPanel("q", box);
    panel->enable();
    EventRecorder events(panel);
    panel->setElementName("gauge");
    EXPECT_EQ(panel->getInternalPanel()->getName(), "gauge");
    EXPECT_EQ(failureOf<Poco::ExistsException>([&] { panel->setElementName("q"); }),
              "Already existing panel 'q'");
    EXPECT_EQ(panel->getElementName(), "gauge");
    EXPECT_EQ(events.log, (Log{"Rename(gauge)"}));
}

TEST_F(PanelElementTest, GroupsHoldPanelsAndHandThemTheProjectsStyleSheet)
{
    FilterGroupElement* g = project->createFilterManager("Main")->createGroup("G");
    FilterGroupElement* h = g->createGroup("H");
    PanelElement* top = g->createPanel("top", label);
    PanelElement* deep = h->createPanel("deep", label);
    top->enable();
    deep->enable();
    EXPECT_EQ(top->getContainer(), g);
    EXPECT_EQ(g->getDefaultStyleSheet(), project->getDefaultStyleSheet());

    project->setProperty("StyleSheet", "QWidget { margin: 1px; }");
    const std::string full = project->getDefaultStyleSheet() + "\nQWidget { margin: 1px; }";
    EXPECT_EQ(property<QtUtil::CssProperty>(top, "StyleSheet").getDefaultStyleSheet(), full);
    EXPECT_EQ(property<QtUtil::CssProperty>(deep, "StyleSheet").getDefaultStyleSheet(), full);

    slide->grabPanel(top);
    EXPECT_TRUE(g->getPanels().isEmpty());
    EventRecorder events(project.get());
    g->getParent()->removeGroup(g);
    // The group's panels go with it, their pins first.
    EXPECT_EQ(events.log, (Log{"Destroy(value)", "Disabling(deep)", "Destroy(deep)", "Destroy(H)",
                               "Destroy(G)"}));
}

} // namespace
} // namespace Bench
