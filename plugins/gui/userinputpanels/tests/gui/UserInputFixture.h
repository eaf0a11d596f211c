// The user-input panel plug-ins loaded as the application loads them, with
// the real Lua engine: panels added to a slide, their views, and a script per
// panel that prints the Value it sees, so tests read both what the script saw
// and how often it ran. Dialogs are answered by the presenter.
#pragma once

#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/LuaPlugin.h"
#include "Bench/Testing/PanelTestProject.h"
#include "Bench/Testing/RecordingScriptListener.h"
#include "Bench/Testing/ScriptPrints.h"

#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/WidgetPanelView.h"

#include "Util/Scripting/ScriptEngine.h"
#include "Weft/Core/PropertyBag.h"

#include <Poco/AutoPtr.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

using Lines = std::vector<std::string>;

class UserInputFixture : public ::testing::Test
{
protected:
    UserInputFixture() : printed(new ScriptPrints)
    {
        plugin = project.loadPanels("UserInputPanelsInternal", "3.6.0-dev1");
        loadLuaPlugin(*project.project(), LUA_PLUGIN_PATH);
        Util::Scripting::ScriptEngine::setListener(&listener);
        project.project()->attachLogChannel(printed.get());
    }

    ~UserInputFixture() override
    {
        views.clear();
        project.project()->detachLogChannel(printed.get());
        Util::Scripting::ScriptEngine::setListener(nullptr);
    }

    // A panel of that type named after it, whose script (when it has one)
    // prints the Value it sees.
    PanelBase* add(const QString& type, const QString& name = {})
    {
        const QString panelName = name.isEmpty() ? type : name;
        PanelBase* panel = project.addPanel(type, panelName)->getInternalPanel();
        if (has(panel, "Script"))
            set(panel, "Script",
                "print(project:getPanel('" + panelName.toStdString() +
                    "'):getProperty('Value'):serialize())");
        return panel;
    }

    // The panel's view, refreshed as the framework does when it shows it.
    template <class Editor> Editor* viewOf(PanelBase* panel)
    {
        views.emplace_back(panel->createWidgetView());
        views.back()->update(PanelBase::AllChanged);
        return views.back()->getWidget()->template findChild<Editor*>();
    }

    static bool has(const PanelBase* panel, const std::string& name)
    {
        std::vector<std::string> names;
        panel->properties().enumerate(names);
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    static void set(PanelBase* panel, const std::string& name, const std::string& text)
    {
        panel->properties().get(name).deSerialize(text);
    }
    static std::string text(const PanelBase* panel, const std::string& name)
    {
        return panel->properties().get(name).serialize();
    }

    PanelTestProject project{"UserInputPanelsTest"};
    PanelPluginElement* plugin = nullptr;
    RecordingScriptListener listener;
    Poco::AutoPtr<ScriptPrints> printed;
    AnsweringPresenter presenter;
    std::vector<std::unique_ptr<WidgetPanelView>> views;
};

} // namespace Testing
} // namespace Bench
