// What the script panels' tests share: a real project with the plug-in and
// the real Lua engine plug-in (which loads the application's binding
// modules), the script errors the engine reports, and the lines the scripts
// print through the script engine's logger.
#pragma once

#include "Bench/Testing/LuaPlugin.h"
#include "Bench/Testing/PanelTestProject.h"
#include "Bench/Testing/RecordingScriptListener.h"
#include "Bench/Testing/ScriptPrints.h"

#include "Bench/FilterElement.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/Project.h"

#include "Util/Scripting/ScriptEngine.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"

#include <Poco/AutoPtr.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace Bench
{
namespace Testing
{

class ScriptPanelsFixture : public ::testing::Test
{
protected:
    ScriptPanelsFixture() : printed(new ScriptPrints)
    {
        project.loadPanels("ScriptPanels", "3.6.0-dev1");
        loadLuaPlugin(*project.project(), LUA_PLUGIN_PATH);
        Util::Scripting::ScriptEngine::setListener(&listener);
        project.project()->attachLogChannel(printed.get());
    }

    ~ScriptPanelsFixture() override
    {
        printed->onLine = nullptr;
        project.project()->detachLogChannel(printed.get());
        Util::Scripting::ScriptEngine::setListener(nullptr);
    }

    // A panel whose timer the test drives.
    PanelElement* addPanel(const QString& type, const QString& name)
    {
        PanelElement* panel = project.addPanel(type, name);
        PanelTestProject::holdTimer(panel);
        return panel;
    }

    // The lines printed since the last call.
    std::vector<std::string> takePrinted()
    {
        std::vector<std::string> lines;
        lines.swap(printed->lines);
        return lines;
    }

    std::string lastError() const { return listener.lastError(); }

    // Links a feeder of the flow "Main" to the panel's input, so that the
    // input buffers across threads, and returns that input for push().
    template <class T> Weft::Core::InputPin<T>& linkedInput(PanelElement* panel, const char* name)
    {
        FilterElement* feeder =
            project.addFeeder(QString("feeder of ") + name + " " + QString::number(++_feeders));
        auto* pin =
            dynamic_cast<Weft::Core::InputPin<T>*>(&panel->getInternalPanel()->getInputPin(name));
        if (!pin)
            throw Poco::NotFoundException(name);
        PanelTestProject::feedPin(feeder, *pin);
        return *pin;
    }

    template <class T>
    static void push(Weft::Core::InputPin<T>& pin, const typename std::decay<T>::type& value)
    {
        Weft::Core::TimeStampedData<T> data;
        data.data = value;
        data.time = 1.0;
        pin.pushData(data);
    }

    PanelTestProject project{"ScriptPanelsTest"};
    RecordingScriptListener listener;
    Poco::AutoPtr<ScriptPrints> printed;

private:
    int _feeders = 0;
};

// The text Lua's string.format("%.17g", value) gives: both use the C library.
inline std::string exactText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace Testing
} // namespace Bench
