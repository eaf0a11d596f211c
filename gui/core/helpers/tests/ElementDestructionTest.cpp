// Removing selections from a real project while its flows run: numbered
// pins whose later neighbours move down, the refusals that change nothing,
// a selection of every kind undone in one step, and values still flowing
// through what remains.
#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/FilterManager.h"

#include "Bench/ElementDestruction.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/Eventually.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/ProjectSnapshot.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestProject.h"
#include "Bench/UndoEngine.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Exception.h>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

using ElementHelpers::destroyElements;

int valuesReceived(const FilterElement* block)
{
    return std::stoi(block->getPropertyValue("Received"));
}

std::string failureOf(const QList<ElementBase*>& elements)
{
    try
    {
        destroyElements(elements);
    }
    catch (const Poco::Exception& e)
    {
        return e.displayText();
    }
    return std::string();
}

class ElementDestructionTest : public ::testing::Test
{
protected:
    ElementDestructionTest() { pins.startFlows(); }

    Project* project() const { return pins.project(); }

    FilterElement* add(FilterGroupElementBase* container, const QString& name,
                       const QString& type = "FilterPinList")
    {
        return pins.add(container, name, type);
    }

    // The running flows change counters; undo does not bring those back.
    std::string snapshot() const { return Testing::snapshotOf(*project(), {"Received"}); }

    Testing::PinTestProject pins{"BenchElementDestructionTest"};
    QUndoStack stack;
    UndoEngine undo{pins.project(), stack};
};

// One side of a numbered pin group: in#1.. fed by blocks p1.., or out#1..
// feeding them.
struct Side
{
    const char* base;
    const char* count;
    bool outputs;

    PinElement* pin(FilterElement* block, const QString& number) const
    {
        const QString name = QString(base) + "#" + number;
        return outputs ? static_cast<PinElement*>(block->getOutputPin(name))
                       : static_cast<PinElement*>(block->getInputPin(name));
    }

    QList<PinElement*> pins(FilterElement* block) const
    {
        QList<PinElement*> all;
        if (outputs)
            all = QList<PinElement*>(block->getOutputPins().begin(), block->getOutputPins().end());
        else
            all = QList<PinElement*>(block->getInputPins().begin(), block->getInputPins().end());
        QList<PinElement*> numbered;
        for (PinElement* pin : all)
        {
            if (pin->getElementName().startsWith(QString(base) + "#"))
                numbered.append(pin);
        }
        return numbered;
    }

    // "#2 p3 asynchronous" for a link to or from p3, "#2 as x" for a pin the
    // group's x stands for.
    std::vector<std::string> describe(FilterElement* block) const
    {
        std::vector<std::string> lines;
        for (const PinElement* pin : pins(block))
        {
            std::string line = pin->getElementName().mid(QString(base).size()).toStdString();
            for (const LinkElement* link : pin->getLinks())
            {
                const PinElement* peer = outputs
                                             ? static_cast<const PinElement*>(link->getInputPin())
                                             : link->getOutputPin();
                line += " " + peer->getParent()->getElementName().toStdString() +
                        (link->isSynchronous() ? "" : " asynchronous") +
                        (link->isActive() ? "" : " inactive");
            }
            for (const ExportLinkElement* exported : pin->getExportingLinks())
                line += " as " + exported->getExportPin()->getElementName().toStdString();
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(ElementDestructionTest, NumberedPinsMoveDownIntoTheGap)
{
    const struct
    {
        const char* what;
        int count;
        bool exportLast; // the last pin stands behind the group's pin x instead of a link
        std::vector<const char*> destroyed;
        const char* error;
        int countAfter;
        std::vector<std::string> after;
    } cases[] = {
        {"#2 of three", 3, false, {"2"}, "", 2, {"#1 p1", "#2 p3 asynchronous"}},
        {"the only pin", 1, false, {"1"}, "", 1, {"#1 p1"}},
        {"#2 and #3 at once", 3, false, {"2", "3"}, "", 1, {"#1 p1"}},
        {"#3 and #2 at once", 3, false, {"3", "2"}, "", 1, {"#1 p1"}},
        {"an export moves down", 3, true, {"2"}, "", 2, {"#1 p1", "#2 as x"}},
        {"a pin without its number",
         3,
         false,
         {"2", "x"},
         "Illegal state: Variadic pin must end with # followed by a number",
         3,
         {"#1 p1", "#2 p2", "#3 p3 asynchronous", "#x"}},
    };
    const Side sides[] = {{"in", "InputCount", false}, {"out", "OutputCount", true}};
    int round = 0;
    for (const Side& side : sides)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(side.base) + ": " + c.what);
            FilterGroupElement* group = pins.flow()->createGroup("G" + QString::number(++round));
            FilterElement* block = add(group, "v", "FilterVariadic");
            block->setProperty(side.count, std::to_string(c.count));
            if (std::string(c.error).size())
                block->setProperty(side.outputs ? "ExtraOutputs" : "ExtraInputs",
                                   std::string(side.base) + "#x");
            for (int k = 1; k <= c.count; ++k)
            {
                const QString number = QString::number(k);
                FilterElement* peer = add(group, "p" + number);
                if (c.exportLast && k == c.count)
                {
                    if (side.outputs)
                        group->createOutputPin("x")->setExportedPin(side.pin(block, number));
                    else
                        group->createInputPin("x")->setExportedPin(side.pin(block, number));
                    continue;
                }
                // The last link is asynchronous: a moved link stays what it was.
                const bool asynchronous = k == 3;
                if (side.outputs)
                    project()->createLink(block->getOutputPin("out#" + number),
                                          peer->getInputPin("in"), asynchronous);
                else
                    project()->createLink(peer->getOutputPin("out"),
                                          block->getInputPin("in#" + number), asynchronous);
            }
            const std::vector<std::string> before = side.describe(block);
            const int steps = stack.count();

            QList<ElementBase*> selection;
            for (const char* number : c.destroyed)
                selection.append(side.pin(block, number));
            EXPECT_EQ(failureOf(selection), c.error);

            EXPECT_EQ(side.describe(block), c.after);
            EXPECT_EQ(block->getProperty(side.count).getValueChecked<int>(), c.countAfter);
            EXPECT_EQ(undo.getPendingMacroCount(), 0);
            if (std::string(c.error).size())
            {
                EXPECT_EQ(stack.count(), steps);
                continue;
            }
            ASSERT_EQ(stack.count(), steps + 1);
            stack.undo();
            EXPECT_EQ(side.describe(block), before);
        }
    }
}

TEST_F(ElementDestructionTest, AtLeastOneFlowStays)
{
    const auto flow = [this](const char* name) -> ElementBase*
    { return project()->getFilterManager(name); };
    const auto flowNames = [this]
    {
        QStringList names;
        for (const FilterManagerElement* flow : project()->getFilterManagers())
            names << flow->getElementName();
        return names;
    };
    const struct
    {
        const char* what;
        QList<ElementBase*> selection;
        const char* error;
        QStringList flowsAfter;
    } cases[] = {
        {"every flow",
         {flow("Main"), flow("Other")},
         "Illegal state: You cannot remove all filter managers. You should leave at least one "
         "filter manager!",
         {"Main", "Other"}},
        {"one of two", {flow("Other")}, "", {"Main"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failureOf(c.selection), c.error);
        EXPECT_EQ(flowNames(), c.flowsAfter);
    }
    EXPECT_TRUE(pins.main().isStarted());
}

TEST_F(ElementDestructionTest, ElementsListedTwiceOrWithTheirContainerGoOnce)
{
    FilterGroupElement* outer = pins.flow()->createGroup("Outer");
    FilterGroupElement* inner = outer->createGroup("Inner");
    FilterElement* deep = add(inner, "deep");
    FilterElement* loose = add(pins.flow(), "loose");
    FilterManagerElement* other = pins.otherFlow();
    FilterElement* elsewhere = add(other, "elsewhere");
    stack.clear();
    const std::string before = snapshot();

    // The outer group first: removing it takes the inner one along.
    destroyElements({outer, deep, inner, loose, loose, elsewhere, other, other});

    EXPECT_TRUE(pins.flow()->getGroups().isEmpty());
    EXPECT_TRUE(pins.flow()->getFilters().isEmpty());
    ASSERT_EQ(project()->getFilterManagers().size(), 1);
    ASSERT_EQ(stack.count(), 1);
    stack.undo();
    EXPECT_EQ(snapshot(), before);
}

TEST(ElementDestructionWithoutFlowsTest, AProjectWithoutFlowsStillLosesOtherElements)
{
    Testing::TestProject project("BenchElementDestructionTest");
    ASSERT_TRUE(project->getFilterManagers().isEmpty());
    SlideElement* slide = project->createSlide("Show");

    destroyElements({slide});

    EXPECT_TRUE(project->getSlides().isEmpty());
}

TEST_F(ElementDestructionTest, AMixedSelectionGoesAndComesBackInOneStep)
{
    PanelPluginElement* panels =
        project()->createPanelPlugin("FixturePanels", Weft::Core::ComponentVersion("1.0.0"));
    panels->setPath(QString(FIXTURE_PANELS_FOLDER) + "/BenchPluginFixturePanels-1.0.0.so");
    panels->load();
    const auto panel = [panels](PanelManager* container, const QString& name)
    {
        PanelElement* panel = container->createPanel(name, panels->getFactory("Label"));
        panel->enable();
        return panel;
    };

    FilterManagerElement* main = pins.flow();
    FilterElement* a = add(main, "a");
    FilterElement* v = add(main, "v", "FilterVariadic");
    v->setProperty("InputCount", "3");
    LinkElement* av = project()->createLink(a->getOutputPin("out"), v->getInputPin("in#1"), false);
    for (const char* k : {"2", "3"})
        project()->createLink(add(main, QString("s") + k)->getOutputPin("out"),
                              v->getInputPin(QString("in#") + k), false);
    FilterGroupElement* g = main->createGroup("G");
    FilterElement* inside = add(g, "inside");
    g->createInputPin("gin")->setExportedPin(inside->getInputPin("in"));
    ExportOutputPinElement* gout = g->createOutputPin("gout");
    gout->setExportedPin(inside->getOutputPin("out"));
    project()->createLink(a->getOutputPin("out"), g->getInputPin("gin"), false);
    FilterGroupElement* h = main->createGroup("H");
    FilterGroupElement* h2 = h->createGroup("H2");
    FilterElement* hb = add(h, "hb");
    FilterElement* b = add(main, "b");
    SharedOutputPinElement* speed = project()->createSharedPin("speed", a->getOutputPin("out"));
    SlideElement* show = project()->createSlide("Show");
    PanelElement* gauge = panel(show, "Gauge");
    PanelElement* label = panel(show, "Label");
    project()->createLink(speed, gauge->getInputPin("value"), false);
    SlideElement* gone = project()->createSlide("Gone");
    panel(gone, "Lost");
    panel(g, "Inner");
    add(pins.otherFlow(), "x");
    stack.clear();
    const std::string before = snapshot();

    destroyElements({pins.otherFlow(), h, b, label, gone, v->getInputPin("in#2"), speed, gout,
                     g->getInputPin("gin")->tryGetExportLink(), av, hb, h2});

    const std::string labelValues =
        " Visible=1 X=0 Y=0 Width=60 Height=50 StyleSheetID= StyleSheet= "
        "Tooltip= Enabled=1 RefreshRate=100 Text=Label\n";
    const std::string pinList = " Inputs=in Outputs=out Gain=1\n";
    EXPECT_EQ(snapshot(), "flow Main\n"
                          "  block a on at 0,0" +
                              pinList + "  block s2 on at 0,0" + pinList + "  block s3 on at 0,0" +
                              pinList +
                              "  block v on at 0,0 InputCount=2 AuxCount=1 OutputCount=1 "
                              "TapCount=1 ExtraInputs= ExtraOutputs=\n"
                              "  group G at 0,0\n"
                              "    exports gin = none\n"
                              "    panel Inner on at 0,0" +
                              labelValues + "    block inside on at 0,0" + pinList +
                              "  engine: G::inside a s2 s3 v\n"
                              // Its exported pin stands for nothing any more.
                              "link a.out -> G.gin inactive\n"
                              "link s3.out -> v.in#2 active\n"
                              "slide Show #0\n"
                              "  panel Gauge on at 0,0" +
                              labelValues);
    EXPECT_EQ(undo.getPendingMacroCount(), 0);
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), QString("Remove items"));
    const std::string after = snapshot();

    stack.undo();
    EXPECT_EQ(snapshot(), before);
    stack.redo();
    EXPECT_EQ(snapshot(), after);
    EXPECT_TRUE(pins.main().isStarted());
}

TEST_F(ElementDestructionTest, ValuesKeepFlowingThroughWhatRemains)
{
    FilterManagerElement* main = pins.flow();
    FilterElement* v = add(main, "v", "FilterVariadic");
    v->setProperty("InputCount", "3");
    v->setProperty("OutputCount", "3");
    std::vector<FilterElement*> sinks;
    for (int k = 1; k <= 3; ++k)
    {
        const QString number = QString::number(k);
        project()->createLink(add(main, "s" + number)->getOutputPin("out"),
                              v->getInputPin("in#" + number), false);
        sinks.push_back(add(main, "w" + number, "FilterVariadic"));
        project()->createLink(v->getOutputPin("out#" + number), sinks.back()->getInputPin("in#1"),
                              false);
    }
    ASSERT_TRUE(Testing::eventually([&] { return valuesReceived(sinks[2]) > 0; }));

    destroyElements({v->getInputPin("in#2"), v->getOutputPin("out#2")});

    ASSERT_EQ(v->getInputPins().size(), 4); // gate, in#1, aux#1, in#2
    EXPECT_EQ(sinks[2]->getInputPin("in#1")->getInternalPin()->getSource(),
              v->getOutputPin("out#2")->getInternalPin());
    const int fromV = valuesReceived(v);
    const int atLast = valuesReceived(sinks[2]);
    EXPECT_TRUE(Testing::eventually([&] { return valuesReceived(v) > fromV + 10; }));
    EXPECT_TRUE(Testing::eventually([&] { return valuesReceived(sinks[2]) > atLast + 10; }));
}

} // namespace
} // namespace Bench
