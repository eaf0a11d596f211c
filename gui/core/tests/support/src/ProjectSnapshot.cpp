/*
 * Writes a project as lines of text, so that two states can be compared as strings, for example
 * before a change and after its undo. It goes through the flows with their blocks and nested
 * groups, then the shared pins, the links and the slides, and shows nesting by two more spaces.
 * Blocks, engine filter names and links are sorted; groups, panels, export pins, shared pins and
 * slides keep the order the project gives, so a change in that order counts as a difference.
 */
#include "Weft/Core/FilterManager.h"

#include "Bench/Testing/ProjectSnapshot.h"

#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PinElement.h"
#include "Bench/Project.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace Bench
{
namespace Testing
{

namespace
{

// Keeps references to the caller's stream and list of ignored names, so it must not outlive them;
// snapshotOf() uses it within a single expression.
class Snapshot
{
public:
    Snapshot(std::ostringstream& out, const QStringList& ignored) : _out(out), _ignored(ignored) {}

    void project(const Project& project)
    {
        for (const FilterManagerElement* flow : project.getFilterManagers())
        {
            _out << "flow " << flow->getElementName().toStdString() << "\n";
            container(flow, "  ");
            // The engine's own filter names are listed beside the element tree, so a filter that
            // outlived its element, or one that was never created again, changes the text. They
            // are sorted to keep the engine's order out of the comparison.
            std::vector<std::string> names;
            flow->getInternalManager()->enumerateFilters(names);
            std::sort(names.begin(), names.end());
            _out << "  engine:";
            for (const std::string& name : names)
                _out << " " << name;
            _out << "\n";
        }
        for (const SharedOutputPinElement* shared : project.getSharedPins())
            _out << "shared " << shared->getElementName().toStdString() << " = "
                 << pinName(shared->getSharedPin()) << "\n";
        // Sorted: undo promises no order among the links either.
        std::vector<std::string> links;
        // Whole lines are collected and sorted as text. An asynchronous link is marked and a
        // synchronous one is not: "link A.out -> B.in asynchronous inactive" against "link A.out
        // -> B.in active".
        for (const LinkElement* link : project.getLinks())
            links.push_back("link " + pinName(link->getOutputPin()) + " -> " +
                            pinName(link->getInputPin()) +
                            (link->isSynchronous() ? "" : " asynchronous") +
                            (link->isActive() ? " active" : " inactive") + "\n");
        std::sort(links.begin(), links.end());
        for (const std::string& link : links)
            _out << link;
        for (const SlideElement* slide : project.getSlides())
        {
            _out << "slide " << slide->getElementName().toStdString() << " #" << slide->getIndex()
                 << "\n";
            for (const PanelElement* panel : slide->getPanels())
                this->panel(panel, "  ");
        }
    }

private:
    // Only the direct parent is named: pin "in" of block "A" gives "A.in", whatever group or flow
    // holds A.
    static std::string pinName(const PinElement* pin)
    {
        return pin->getParent()->getElementName().toStdString() + "." +
               pin->getElementName().toStdString();
    }

    // Each pair begins with a space, so the result can follow other text directly and is empty
    // when nothing is left to show. With "Last" ignored, the values Gain=2 and Last=7 give "
    // Gain=2".
    std::string values(const ElementBase* element) const
    {
        std::string text;
        for (const auto& value : element->getPropertyValues())
        {
            // The name alone decides, so an ignored name is left out for every block and panel
            // that has it.
            if (!_ignored.contains(value.first))
                text += " " + value.first.toStdString() + "=" + value.second;
        }
        return text;
    }

    void panel(const PanelElement* panel, const std::string& indent)
    {
        _out << indent << "panel " << panel->getElementName().toStdString()
             << (panel->isEnabled() ? " on" : " off") << " at " << panel->getPosition().x() << ","
             << panel->getPosition().y() << values(panel) << "\n";
    }

    // A template because input and output pins come in lists of different types. A pin that
    // exports nothing is written as "none", so losing its inner pin shows in the text.
    template <class Pin> void exports(const QList<Pin*>& pins, const std::string& indent)
    {
        for (const Pin* pin : pins)
            _out << indent << "exports " << pin->getElementName().toStdString() << " = "
                 << (pin->tryGetExportedPin() ? pinName(pin->tryGetExportedPin())
                                              : std::string("none"))
                 << "\n";
    }

    void container(const FilterGroupElementBase* container, const std::string& indent)
    {
        // By name: undo promises no order among the blocks of a container.
        QList<const FilterElement*> sorted(container->getFilters().begin(),
                                           container->getFilters().end());
        // Sorts a list of pointers made for this purpose; the container's own order is left as it
        // is.
        std::sort(sorted.begin(), sorted.end(),
                  [](const FilterElement* a, const FilterElement* b)
                  { return a->getElementName() < b->getElementName(); });
        for (const FilterElement* block : sorted)
            _out << indent << "block " << block->getElementName().toStdString()
                 << (block->isEnabled() ? " on" : " off") << " at " << block->getPosition().x()
                 << "," << block->getPosition().y() << values(block) << "\n";
        // A group is written as a heading, then its export pins and panels, and then its contents
        // by a recursive call. Blocks of a group directly in a flow therefore stand four spaces
        // in: two for the flow's contents and two for the group's.
        for (const FilterGroupElement* group : container->getGroups())
        {
            _out << indent << "group " << group->getElementName().toStdString() << " at "
                 << group->getPosition().x() << "," << group->getPosition().y() << "\n";
            exports(group->getInputPins(), indent + "  ");
            exports(group->getOutputPins(), indent + "  ");
            for (const PanelElement* panel : group->getPanels())
                this->panel(panel, indent + "  ");
            this->container(group, indent + "  ");
        }
    }

    std::ostringstream& _out;
    const QStringList& _ignored;
};

} // namespace

// For states to be comparable, both snapshots need the same ignored names; values that change
// while the flows run belong in that list.
std::string snapshotOf(const Project& project, const QStringList& ignored)
{
    std::ostringstream out;
    Snapshot(out, ignored).project(project);
    return out.str();
}

} // namespace Testing
} // namespace Bench
