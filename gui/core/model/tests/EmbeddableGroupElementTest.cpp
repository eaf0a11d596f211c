// Custom sensor flows on real blocks of the pin test plug-in: their two
// properties, the limits of their border, the embeddable mark their groups
// inherit, and the sensors and other custom sensor flows found behind their
// inputs, through links, flows and plain group borders.
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/TestElement.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::failureOf;
using Testing::PinTestProject;
using Testing::RecordingObserver;

// The test framework builds a new fixture for each test, so every test starts from its own project
// and can use names such as "C" again. The helpers below only create elements in that project.
class EmbeddableGroupTest : public ::testing::Test
{
protected:
    FilterManagerElement* flow() const { return _engine.flow(); }
    Project* project() const { return _engine.project(); }
    FilterElement* add(FilterGroupElementBase* container, const QString& name,
                       const QString& type = "FilterPinList")
    {
        return _engine.add(container, name, type);
    }
    // A border input of group that exports the input of a new block inside.
    ExportInputPinElement* input(FilterGroupElement* group, const QString& name)
    {
        // The block takes its name from the pin, "first" giving "firstBlock", so one group can
        // hold several of these as long as the pin names differ. The block is put into the group
        // before the export because a border pin refuses a pin from outside its group.
        ExportInputPinElement* pin = group->createInputPin(name);
        pin->setExportedPin(add(group, name + "Block")->getInputPin("in"));
        return pin;
    }
    // A border output of group that exports the output of a new block inside.
    ExportOutputPinElement* output(FilterGroupElement* group, const QString& name,
                                   const QString& type = "FilterPinList")
    {
        // Works as input() does, but the type can be chosen, so that a test can put a device
        // behind the border and check whether the search sees it.
        ExportOutputPinElement* pin = group->createOutputPin(name);
        pin->setExportedPin(add(group, name + "Block", type)->getOutputPin("out"));
        return pin;
    }

    PinTestProject _engine{"EmbeddableGroupElementTest"};
};

// First: the document is read once, when a custom sensor flow is first asked
// for help, from the application folder of that moment.
TEST_F(EmbeddableGroupTest, HelpFromItsOwnDocument)
{
    QDir(_engine.applicationPath()).mkpath("help");
    QFile help(_engine.applicationPath() + "/help/EmbeddableGroup.xml");
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("<help><filter><brief>A virtual sensor</brief><inputpins>"
               "<pin dynamicname='SensorEvent'><brief>A sensor event</brief></pin>"
               "</inputpins></filter></help>");
    // Closing flushes the buffered text to disk. Without it the flow created next could read an
    // empty or partial document.
    help.close();

    EmbeddableGroupElement* custom = flow()->createEmbeddableGroup("C");
    EXPECT_EQ(custom->getHelpContent("brief"), "A virtual sensor");
    // The document has no entry named "any". The text comes from the entry with a dynamicname, so
    // a border pin gets its help whatever the user called it. A plain group, on the next line,
    // gets none of this help.
    EXPECT_EQ(custom->createInputPin("any")->getHelpContent("brief"), "A sensor event");
    EXPECT_EQ(flow()->createGroup("G")->getHelpContent("brief"), "");
}

TEST_F(EmbeddableGroupTest, NewCustomSensorFlow)
{
    EmbeddableGroupElement* custom = flow()->createEmbeddableGroup("C");
    EXPECT_EQ(custom->getType(), 0x2F000004u);
    EXPECT_EQ(custom->getParent(), flow());
    EXPECT_EQ(custom->getSensorIdProperty(), 0);
    EXPECT_EQ(custom->getFormatProperty(), "int32q16");
    EXPECT_EQ(custom->getDataFormat().getValueCount(), 1);
    // With no block inside, nothing limits where the flow can run, so it reports both sides and
    // not an unknown mode.
    EXPECT_EQ(custom->getRunningMode(), HostAndEmbeddedRunningMode);
    EXPECT_TRUE(custom->getInputPins().isEmpty());
    EXPECT_TRUE(custom->getOutputPins().isEmpty());
    ASSERT_EQ(custom->getProperties().size(), 2);
    EXPECT_EQ(custom->getProperties()[0]->getElementName(), "SensorID");
    EXPECT_EQ(custom->getProperties()[1]->getElementName(), "Format");

    // Two plain groups deep, to show that the mark passes through every level and not just from
    // parent to child. The refusals below rely on the same reach: deeper is not itself a custom
    // sensor flow, yet it cannot hold one because it lies inside one.
    FilterGroupElement* plain = custom->createGroup("P");
    FilterGroupElement* deeper = plain->createGroup("Q");
    EXPECT_TRUE(custom->isEmbeddable());
    EXPECT_TRUE(deeper->isEmbeddable());
    EXPECT_FALSE(flow()->isEmbeddable());
    EXPECT_FALSE(flow()->createGroup("Outside")->isEmbeddable());

    EXPECT_EQ(
        failureOf<Poco::IllegalStateException>([&] { custom->createEmbeddableGroup("Inner"); }),
        "Cannot create a custom sensor flow in another one");
    EXPECT_EQ(
        failureOf<Poco::IllegalStateException>([&] { deeper->createEmbeddableGroup("Inner"); }),
        "Cannot create a custom sensor flow in another one");
    EXPECT_EQ(failureOf<Poco::ExistsException>([&] { flow()->createEmbeddableGroup("C"); }),
              "Already existing custom sensor flow 'C' in flow 'Main'");
    EXPECT_EQ(failureOf<Poco::IllegalStateException>([&] { flow()->createEmbeddableGroup(""); }),
              "The name of custom sensor flow element cannot be empty");
    EXPECT_EQ(failureOf<Poco::IllegalStateException>([&] { custom->setElementName("A::B"); }),
              "The name of group element cannot contains '::'");
    // The refused creation must leave no half-made group in the tree.
    EXPECT_TRUE(deeper->getGroups().isEmpty());
}

TEST_F(EmbeddableGroupTest, PropertiesRefuseWhatTheyCannotHold)
{
    EmbeddableGroupElement* custom = flow()->createEmbeddableGroup("C");
    // Both ends of the range are accepted, -1 and 10. The first value beyond it, 11, is refused by
    // an exception, and the property keeps the 10 it had.
    custom->setSensorIdProperty(-1);
    custom->setSensorIdProperty(10);
    EXPECT_EQ(failureOf<Poco::RangeException>([&] { custom->setSensorIdProperty(11); }),
              "11 does not fit in [-1;10], (step : 0)");
    EXPECT_EQ(custom->getSensorIdProperty(), 10);

    // A repeated item counts once per repetition: 3 + 3 + 1 gives 7 items. The three starred ones
    // are held in the format but are not values, which leaves 3 + 1 = 4.
    custom->setProperty("Format", "f@3 *f@3 u8");
    EXPECT_EQ(custom->getDataFormat().items.size(), 7u);
    EXPECT_EQ(custom->getDataFormat().getValueCount(), 4);
    // The engine keeps a value whose callback failed; the parsed format is empty.
    EXPECT_EQ(failureOf<Poco::SyntaxException>([&] { custom->setProperty("Format", "u12"); }),
              "Invalid syntax");
    EXPECT_EQ(custom->getFormatProperty(), "u12");
    EXPECT_TRUE(custom->getDataFormat().items.empty());
    // A valid text after a failed one is parsed afresh, 3 + 1 = 4 values, so the failure does not
    // stick to the flow.
    custom->setProperty("Format", "s32@3 u32");
    EXPECT_EQ(custom->getDataFormat().getValueCount(), 4);
}

TEST_F(EmbeddableGroupTest, BorderLimits)
{
    EmbeddableGroupElement* custom = flow()->createEmbeddableGroup("C");
    ExportOutputPinElement* out = custom->createOutputPin("out");
    EXPECT_EQ(failureOf<Poco::IllegalStateException>([&] { custom->createOutputPin("more"); }),
              "Cannot create another output pin in custom sensor flow 'C': this group can only "
              "have one output");
    // The loop follows the constant while the expected message and count spell out 9, so a change
    // of MaxInputs shows up here. With in1 to in9 in place, in10 is the first one refused.
    for (int i = 1; i <= EmbeddableGroupElement::MaxInputs; ++i)
        custom->createInputPin("in" + QString::number(i));
    EXPECT_EQ(failureOf<Poco::IllegalStateException>([&] { custom->createInputPin("in10"); }),
              "Cannot create another input pin in custom sensor flow 'C': this group can't have "
              "more than 9 inputs");
    EXPECT_EQ(custom->getInputPins().size(), 9);

    // The list is read again on each pass because a removal changes it. The loop has to stop at
    // one pin: removing the last input does nothing, so a loop that waited for an empty list would
    // never end.
    while (custom->getInputPins().size() > 1)
        custom->removeInputPin(custom->getInputPins().last());
    // The observer is attached only now, so that the eight removals above stay out of the log.
    // What it must show is that taking the last input or the only output is ignored in silence: no
    // exception, no event, and both pins still there.
    EventLog log;
    RecordingObserver watcher("custom", log, custom);
    custom->removeInputPin(custom->getInputPins().first());
    custom->removeOutputPin(out);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(custom->getInputPins().size(), 1);
    EXPECT_EQ(custom->getOutputPins().size(), 1);

    // Removing the whole flow takes every border pin all the same.
    flow()->removeGroup(custom);
    EXPECT_TRUE(flow()->getGroups().isEmpty());
}

TEST_F(EmbeddableGroupTest, BlocksInsideRunOnBothSides)
{
    EmbeddableGroupElement* custom = flow()->createEmbeddableGroup("C");
    FilterElement* embeddable = add(custom, "embeddable", "FilterIntPins");
    EXPECT_EQ(embeddable->getRunningMode(), HostAndEmbeddedRunningMode);
    EXPECT_EQ(custom->getRunningMode(), HostAndEmbeddedRunningMode);
    FilterElement* nested = add(custom->createGroup("P"), "nested", "FilterIntPins");
    EXPECT_EQ(nested->getRunningMode(), HostAndEmbeddedRunningMode);
    // Outside, the same block runs embedded only.
    EXPECT_EQ(add(flow(), "outside", "FilterIntPins")->getRunningMode(), EmbeddedOnlyRunningMode);

    // The default block type runs on the host only. Next to a block that runs on both sides it
    // makes the flow mixed, and removing the nested group does not change that, since both of
    // these blocks remain.
    FilterElement* hostOnly = add(custom, "hostOnly");
    EXPECT_EQ(custom->getRunningMode(), MixedRunningMode);
    custom->removeGroup(custom->getGroup("P"));
    EXPECT_EQ(custom->getRunningMode(), MixedRunningMode);
    // A disabled block no longer takes part in the result, so the host-only block decides alone.
    embeddable->disable();
    EXPECT_EQ(custom->getRunningMode(), HostOnlyRunningMode);
    // A disabled block is content all the same: nothing is known of it.
    custom->removeFilter(hostOnly);
    EXPECT_EQ(custom->getRunningMode(), UnknownRunningMode);
    // Empty again, it runs on both sides.
    custom->removeFilter(embeddable);
    EXPECT_EQ(custom->getRunningMode(), HostAndEmbeddedRunningMode);
}

TEST_F(EmbeddableGroupTest, SensorsFeedingTheInputs)
{
    FilterElement* sensor = add(flow(), "sensor", "FilterDevice");
    FilterElement* plainBlock = add(flow(), "plain");
    EmbeddableGroupElement* custom = flow()->createEmbeddableGroup("C");
    // Four inputs cover the four cases: two fed by the same sensor, one fed by a block that is no
    // sensor, and one with no link at all.
    ExportInputPinElement* first = input(custom, "first");
    ExportInputPinElement* second = input(custom, "second");
    ExportInputPinElement* fromPlain = input(custom, "fromPlain");
    ExportInputPinElement* unlinked = input(custom, "unlinked");
    project()->createLink(sensor->getOutputPin("out"), first, false);
    project()->createLink(sensor->getOutputPin("out"), second, false);
    project()->createLink(plainBlock->getOutputPin("out"), fromPlain, false);

    EXPECT_EQ(custom->findSensorDependency(first), sensor);
    EXPECT_EQ(custom->findSensorDependency(fromPlain), nullptr);
    EXPECT_EQ(custom->findSensorDependency(unlinked), nullptr);
    // The list has one entry for each input that a sensor feeds, not one for each sensor. The same
    // sensor behind two inputs therefore appears twice, and the other two inputs add nothing, not
    // even a null entry.
    EXPECT_EQ(custom->getSensorDependencies(), (QList<FilterElement*>{sensor, sensor}));
    EXPECT_EQ(custom->findEmbeddableGroupDependency(first), nullptr);

    // A null result means that a valid input has no such dependency. A null pin or a pin of
    // another group is a wrong call and throws instead, so the two cases cannot be confused.
    FilterGroupElement* other = flow()->createGroup("Other");
    ExportInputPinElement* foreign = other->createInputPin("foreign");
    EXPECT_EQ(failureOf<Poco::NullPointerException>([&] { custom->findSensorDependency(nullptr); }),
              "Invalid pointer of input pin");
    EXPECT_EQ(failureOf<Poco::IllegalStateException>(
                  [&] { custom->findEmbeddableGroupDependency(foreign); }),
              "input pin 'foreign' is not belonging to this custom sensor flow 'C'");
}

TEST_F(EmbeddableGroupTest, CustomSensorFlowsFeedingTheInputs)
{
    EmbeddableGroupElement* custom = flow()->createEmbeddableGroup("C");
    ExportInputPinElement* direct = input(custom, "direct");
    ExportInputPinElement* throughBorder = input(custom, "throughBorder");

    // In another flow: a sensor inside a custom sensor flow is not a sensor dependency.
    EmbeddableGroupElement* upstream = _engine.otherFlow()->createEmbeddableGroup("Up");
    ExportOutputPinElement* upOut = output(upstream, "upOut", "FilterDevice");
    project()->createLink(upOut, direct, false);
    // The two searches answer differently for the same link: the device lies inside upstream, so
    // the custom sensor flow is reported and the device is not.
    EXPECT_EQ(custom->findEmbeddableGroupDependency(direct), upstream);
    EXPECT_EQ(custom->findSensorDependency(direct), nullptr);

    // Out of a custom sensor flow inside a plain group, through the group's border.
    FilterGroupElement* plain = flow()->createGroup("P");
    EmbeddableGroupElement* inner = plain->createEmbeddableGroup("Inner");
    ExportOutputPinElement* plainOut = plain->createOutputPin("plainOut");
    // The search has to go inwards here: from throughBorder over the link to plainOut, then
    // through its export to innerOut, whose group is the custom sensor flow.
    plainOut->setExportedPin(output(inner, "innerOut"));
    project()->createLink(plainOut, throughBorder, false);
    EXPECT_EQ(custom->findEmbeddableGroupDependency(throughBorder), inner);

    // Into a custom sensor flow inside a plain group, through that group's border.
    FilterGroupElement* holder = flow()->createGroup("H");
    EmbeddableGroupElement* nested = holder->createEmbeddableGroup("Nested");
    ExportInputPinElement* nestedIn = input(nested, "nestedIn");
    ExportInputPinElement* holderIn = holder->createInputPin("holderIn");
    // Here the search has to go outwards first. No link ends on nestedIn itself; holderIn exports
    // it, and the link that feeds holderIn leads to the output of "Source".
    holderIn->setExportedPin(nestedIn);
    ExportOutputPinElement* source = output(flow()->createEmbeddableGroup("Source"), "out");
    project()->createLink(source, holderIn, false);
    EXPECT_EQ(nested->findEmbeddableGroupDependency(nestedIn), flow()->getGroup("Source"));

    // A plain group's output that exports a plain block's output leads nowhere.
    ExportOutputPinElement* plainOnly = output(flow()->createGroup("Q"), "plainOnly");
    ExportInputPinElement* last = input(custom, "last");
    project()->createLink(plainOnly, last, false);
    EXPECT_EQ(custom->findEmbeddableGroupDependency(last), nullptr);
}

} // namespace
} // namespace Bench
