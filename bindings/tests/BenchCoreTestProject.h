// A real project for the GUI core module's tests: the pin test plug-in and
// the binding check plug-in loaded through plug-in elements, the flows "Main"
// and "Other", the test panel plug-in with the slide "Intro", and in Main
// the enabled blocks "t" (a property of every value
// type), "a" and "b" (pins following their names) and the disabled block
// "d". A Lua engine has WeftCore and BenchCore loaded and sees "project",
// "flowMgr" and "flow" as the application publishes them, and "main()".
#pragma once

#include "LuaRunner.h"

#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/Testing/PinTestProject.h"
#include "Util/Scripting/LuaScriptEngine.h"
#include "Weft/Core/ComponentVersion.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace BindingTesting
{

inline const char* const BenchHelperCode = R"lua(
function main()
    return project:getFilterManager("Main")
end
)lua";

class BenchCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _check = _project.project()->createFilterPlugin("BindingCheck",
                                                        Weft::Core::ComponentVersion("1.0.0"));
        _check->setPath(BINDING_CHECK_PLUGIN);
        _check->load();
        Bench::PanelPluginElement* panels = _project.project()->createPanelPlugin(
            "FixturePanels", Weft::Core::ComponentVersion("1.0.0"));
        panels->setPath(FIXTURE_PANELS_PLUGIN);
        panels->load();
        _project.project()->createSlide("Intro");
        addBlocks();
        engine.start();
        engine.loadModule("WeftCore", WEFTCORE_MODULE);
        engine.loadModule("BenchCore", BENCHCORE_MODULE);
        ASSERT_TRUE(engine.execute(RunnerCode));
        ASSERT_TRUE(engine.execute(BenchHelperCode));
    }

    void TearDown() override { engine.stop(); }

    void addBlocks()
    {
        Bench::FilterManagerElement* main = _project.flow();
        Bench::FilterFactoryElement* typed = _check->getFactory(
            Bench::FilterFactoryElement::filterRefToName("FilterTypedProperties"));
        main->createFilter("t", typed)->enable();
        main->createFilter("d", typed);
        _project.add(main, "a");
        _project.add(main, "b");
    }

    // Each case on fresh blocks.
    void check(std::initializer_list<SnippetCase> cases)
    {
        for (const SnippetCase& c : cases)
        {
            renewBlocks();
            EXPECT_EQ(run(c.code), c.expected) << c.code;
        }
    }

    void renewBlocks()
    {
        Bench::FilterManagerElement* main = _project.flow();
        while (!main->getFilters().isEmpty())
            main->removeFilter(main->getFilters().front());
        addBlocks();
    }

    std::string run(const std::string& code) { return runSnippet(engine, code); }

    Bench::Testing::PinTestProject _project{"BenchCoreModuleTest"};
    Bench::FilterPluginElement* _check = nullptr;
    Util::Scripting::LuaScriptEngine engine;
};

} // namespace BindingTesting
