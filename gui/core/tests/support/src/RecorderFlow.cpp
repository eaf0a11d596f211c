/*
 * Builds small flows of recorder blocks, label panels and links for tests, and turns the whole
 * project into sorted text lines so that two states can be compared as strings. The lines come
 * from a walk over flows, nested groups, panels and links, and they hold both the links between
 * elements and the links found in the engine, so a disagreement between the two shows up. Blocks,
 * panels and links are added first and start() sets the flows running; awaitReceived() then polls
 * a recorder's properties. expectUndoAndRedo() joins both parts: it steps through the undo stack
 * and checks text and data after each step.
 */
#include "Bench/Testing/RecorderFlow.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/PinManager.h"

#include "Bench/ElementNames.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelManager.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/Testing/FixturePanelsPlugin.h"
#include "Bench/Testing/TestElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

namespace Bench
{
namespace Testing
{

namespace
{

std::string text(const QString& value)
{
    return value.toStdString();
}

std::string at(const MoveableElement* element)
{
    return " at " + std::to_string(element->getPosition().x()) + "," +
           std::to_string(element->getPosition().y());
}

std::string pathOf(const ElementBase* element)
{
    return text(ElementHelpers::fullNameOf(element, 1, "/"));
}

// The engine link into each input of a block or panel.
void describeEngineLinks(const PinManagerElement* owner, std::vector<std::string>& lines)
{
    for (const RealInputPinElement* pin : owner->getInputPins())
    {
        const Weft::Core::AbstractInputPin* internal = pin->getInternalPin();
        // An element may have no engine pin, and an engine pin may have no source; both cases lead
        // to no line, so an unconnected input is simply absent from the text.
        const Weft::Core::AbstractOutputPin* source = internal ? internal->getSource() : nullptr;
        if (!source)
            continue;
        lines.push_back("engine " + source->getManager()->getName() + "." + source->getName() +
                        " -> " + pathOf(pin) + (internal->getIsSynchronous() ? " sync" : " async"));
    }
}

// Works for input and output pins of a group alike. A border pin that exports nothing is still
// listed, with "none" as its inner pin, so losing the export changes the text.
template <class Pin> void describeBorder(const QList<Pin*>& pins, std::vector<std::string>& lines)
{
    for (const Pin* pin : pins)
    {
        const PinElement* inner = pin->tryGetExportedPin();
        lines.push_back("border " + pathOf(pin) + at(pin) + " = " +
                        (inner ? pathOf(inner) : std::string("none")));
    }
}

void describePanels(const PanelManager* manager, std::vector<std::string>& lines)
{
    for (const PanelElement* panel : manager->getPanels())
    {
        lines.push_back("panel " + pathOf(panel) + at(panel));
        describeEngineLinks(panel, lines);
    }
}

// Calls itself for each nested group, so blocks at any depth are listed. The panels of a group are
// written here, while those directly in the project are added by lines().
void describe(const FilterGroupElementBase* container, std::vector<std::string>& lines)
{
    for (const FilterElement* block : container->getFilters())
    {
        lines.push_back("block " + pathOf(block) + at(block));
        describeEngineLinks(block, lines);
    }
    for (const FilterGroupElement* group : container->getGroups())
    {
        lines.push_back("group " + pathOf(group) + at(group));
        describeBorder(group->getInputPins(), lines);
        describeBorder(group->getOutputPins(), lines);
        describePanels(group, lines);
        describe(group, lines);
    }
}

} // namespace

RecorderFlow::RecorderFlow(const char* applicationName, const QString& panelsFolder)
    : _blocks(applicationName)
{
    _panels = loadFixturePanels(project(), panelsFolder);
}

// The destructor body runs before the members are destroyed, so both flows are stopped while their
// blocks still exist.
RecorderFlow::~RecorderFlow()
{
    _blocks.main().stop();
    _blocks.other().stop();
}

FilterElement* RecorderFlow::add(FilterGroupElementBase* container, const QString& name,
                                 const QString& type)
{
    return _blocks.add(container, name, type);
}

FilterElement* RecorderFlow::recorder(FilterGroupElementBase* container, const QString& name,
                                      int tag, const QPoint& position)
{
    FilterElement* block = add(container, name, "FilterRecorder");
    block->setProperty("Tag", std::to_string(tag));
    block->setPosition(position);
    return block;
}

// Takes the factory from the plugin loaded in the constructor. The panel is enabled before it is
// placed.
PanelElement* RecorderFlow::label(PanelManager* manager, const QString& name,
                                  const QPoint& position)
{
    PanelElement* panel = manager->createPanel(name, _panels->getFactory("Label"));
    panel->enable();
    panel->setPosition(position);
    return panel;
}

LinkElement* RecorderFlow::link(PinManager* from, PinManager* to, bool asynchronous)
{
    return link(from->getOutputPin("out"), to, asynchronous);
}

// Picks the input by name: "in" when the target has one, otherwise "value". A target that has both
// is linked at "in".
LinkElement* RecorderFlow::link(OutputPinElement* from, PinManager* to, bool asynchronous)
{
    return link(from, to->hasInputPin("in") ? to->getInputPin("in") : to->getInputPin("value"),
                asynchronous);
}

LinkElement* RecorderFlow::link(PinManager* from, InputPinElement* to, bool asynchronous)
{
    return link(from->getOutputPin("out"), to, asynchronous);
}

LinkElement* RecorderFlow::link(OutputPinElement* from, InputPinElement* to, bool asynchronous)
{
    return project()->createLink(from, to, asynchronous);
}

void RecorderFlow::start()
{
    _blocks.startFlows();
}

// Polls about every millisecond for up to 20 seconds until the recorder has read again and holds
// the expected value. When time runs out after new reads, the last value is returned: expecting 6
// but staying at 4 gives "4", which a failed comparison then prints. Without any new read the
// result is "nothing new", even if the old value happened to match.
std::string RecorderFlow::awaitReceived(const FilterElement* recorder, double expected) const
{
    const auto reads = [recorder] { return std::stol(recorder->getPropertyValue("Reads")); };
    const auto received = [recorder] { return std::stod(recorder->getPropertyValue("Received")); };
    // Only a read made after this call counts.
    const long mark = reads();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool fresh = false;
    double last = 0;
    do
    {
        fresh = reads() > mark;
        last = received();
        if (fresh && last == expected)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    return fresh ? QString::number(last).toStdString() : std::string("nothing new");
}

// Must be called in the "after" state, with the step to test on top of the undo stack. The second
// round checks that a redo leaves the stack ready for another undo. The recorder has to receive
// the same value in both states.
void RecorderFlow::expectUndoAndRedo(const std::string& before, const std::string& after,
                                     const FilterElement* recorder, double value)
{
    // Formatted the same way as in awaitReceived(), since the two are compared as text.
    const std::string expected = QString::number(value).toStdString();
    for (int round = 1; round <= 2; ++round)
    {
        stack.undo();
        EXPECT_EQ(snapshot(), before) << "undo " << round;
        EXPECT_EQ(awaitReceived(recorder, value), expected) << "undo " << round;
        stack.redo();
        EXPECT_EQ(snapshot(), after) << "redo " << round;
        EXPECT_EQ(awaitReceived(recorder, value), expected) << "redo " << round;
    }
}

std::vector<std::string> RecorderFlow::batchEventsOf(const std::function<void()>& action) const
{
    EventLog log;
    {
        // The inner scope detaches the observer as soon as the action is done, so the log holds
        // only events from the action itself.
        RecordingObserver observer("project", log, project());
        action();
    }
    std::vector<std::string> batches;
    for (const std::string& line : log)
    {
        for (const char* kind : {"BeginBatch", "EndBatch"})
        {
            // Comparing from position 0 up to the bracket accepts "project: BeginBatch(" but not a
            // line that merely mentions the kind later on.
            if (line.rfind(std::string("project: ") + kind + "(", 0) == 0)
                batches.push_back(kind);
        }
    }
    return batches;
}

std::string RecorderFlow::snapshot() const
{
    std::ostringstream out;
    for (const std::string& line : lines(std::string()))
        out << line << "\n";
    return out.str();
}

std::vector<std::string> RecorderFlow::lines(const std::string& prefix) const
{
    std::vector<std::string> all;
    for (const FilterManagerElement* flow : project()->getFilterManagers())
        describe(flow, all);
    describePanels(project(), all);
    for (const LinkElement* link : project()->getLinks())
        all.push_back("link " + pathOf(link->getOutputPin()) + " -> " +
                      pathOf(link->getInputPin()) + (link->isSynchronous() ? " sync" : " async") +
                      (link->isActive() ? "" : " inactive"));
    // Keeps the lines that start with the prefix. An empty prefix matches each line, which is how
    // snapshot() gets the full text.
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&prefix](const std::string& line)
                             { return line.compare(0, prefix.size(), prefix) != 0; }),
              all.end());
    // Undo brings elements and links back, not their places in the lists.
    std::sort(all.begin(), all.end());
    return all;
}

} // namespace Testing
} // namespace Bench
