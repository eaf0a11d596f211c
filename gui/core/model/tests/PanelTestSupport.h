// What the panel and slide element tests share: a project with the FixturePanels
// GUI plug-in loaded (a "Label" widget panel and a "Box" graphic panel) and a
// slide, and a log of the events that reach an element.
#pragma once

#include "Bench/ElementEvents.h"
#include "Bench/ElementObserver.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelEvents.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/TestProject.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

// "ChangeIndex(a, was 0)", "Resize(a, was 60x50, undoable)", "ChangeStyleSheet(Intro)",
// "Enabling(a)", ...
class EventRecorder : public ElementObserver
{
public:
    explicit EventRecorder(ElementBase* element) : _element(element)
    {
        _element->attachObserver(this);
    }
    ~EventRecorder() override { _element->detachObserver(this); }

    void elementEvent(const ElementEvent& event) override
    {
        const std::string name = event.getElement()->getElementName().toStdString();
        switch (event.type())
        {
        case ChangeIndexEventType:
            log.push_back(
                "ChangeIndex(" + name + ", was " +
                std::to_string(static_cast<const ChangeIndexElementEvent&>(event).previousIndex()) +
                ")");
            break;
        case ChangeEventType:
            if (static_cast<const ChangeElementEvent&>(event).hint() == ResizeChangeHint)
            {
                const auto& resize = static_cast<const ResizeElementEvent&>(event);
                log.push_back("Resize(" + name + ", was " +
                              std::to_string(resize.previousSize().width()) + "x" +
                              std::to_string(resize.previousSize().height()) +
                              (resize.isUndoable() ? ", undoable)" : ")"));
            }
            break;
        case CreateEventType:
        case DestroyEventType:
            if (!event.getElement()->is(ElementType::Property))
                log.push_back(plainName(event.type()) + "(" + name + ")");
            break;
        default:
            if (!plainName(event.type()).empty())
                log.push_back(plainName(event.type()) + "(" + name + ")");
            break;
        }
    }

    std::vector<std::string> log;

private:
    // The events logged with the element name only.
    static std::string plainName(unsigned type)
    {
        static const std::map<unsigned, std::string> names{
            {CreateEventType, "Create"},       {DestroyEventType, "Destroy"},
            {RenameEventType, "Rename"},       {ChangeStyleSheetEventType, "ChangeStyleSheet"},
            {EnablingEventType, "Enabling"},   {EnabledEventType, "Enabled"},
            {DisablingEventType, "Disabling"}, {ChangeFactoryEventType, "ChangeFactory"}};
        const auto found = names.find(type);
        return found == names.end() ? std::string() : found->second;
    }

    ElementBase* _element;
};

class PanelProject : public ::testing::Test
{
protected:
    PanelProject()
    {
        plugin = project->createPanelPlugin("FixturePanels", Weft::Core::ComponentVersion("1.0.0"));
        plugin->setPath(QString(FIXTURE_PANELS_FOLDER) + "/BenchPluginFixturePanels-1.0.0.so");
        plugin->load();
        label = plugin->getFactory("Label");
        box = plugin->getFactory("Box");
        slide = project->createSlide("Intro");
    }

    // The panel's live property as its own type.
    template <class P> static const P& property(const PanelElement* panel, const char* name)
    {
        return dynamic_cast<const P&>(panel->getInternalPanel()->properties().get(name));
    }

    TestProject project{"PanelElementTest"};
    PanelPluginElement* plugin = nullptr;
    PanelFactoryElement* label = nullptr;
    PanelFactoryElement* box = nullptr;
    SlideElement* slide = nullptr;
};

} // namespace Testing
} // namespace Bench
