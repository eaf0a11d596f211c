// What the binding module tests share: a started Lua engine with the module
// under test loaded and the flow manager published as "flowMgr" and "flow",
// as the GUI core publishes it; a flow "f" holding a block "typed" of the
// binding check plug-in; and run(), which runs a Lua snippet under pcall and
// gives its results as text, or "error: " and the error's text.
#pragma once

#include "LuaRunner.h"

#include "Util/Scripting/LuaScriptEngine.h"
#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptValue.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PluginManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace BindingTesting
{

// The module tests' own helpers, after the runner.
inline const char* const ModuleHelperCode = R"lua(
function typed()
    return flowMgr:getFilterManager("f"):getFilter("typed")
end

function prop(name)
    return typed():getProperty(name)
end
)lua";

class ModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        flowManager = std::make_unique<Weft::Core::FlowManager>();
        flowManager->getPluginManager().loadPlugin(BINDING_CHECK_PLUGIN);
        flowManager->createFilterManager("f");
        createTyped();
        context = std::make_unique<Util::Scripting::ScriptContext>(
            Util::Scripting::ScriptContext::Global);
        context->attachElement(flowManager.get(), typeid(Weft::Core::FlowManager*), "flowMgr");
        context->attachElement(flowManager.get(), typeid(Weft::Core::FlowManager*), "flow");
        engine.start();
        engine.loadModule("WeftCore", WEFTCORE_MODULE);
        ASSERT_TRUE(engine.execute(RunnerCode));
        ASSERT_TRUE(engine.execute(ModuleHelperCode));
    }

    void TearDown() override
    {
        // Script-owned objects go before the engine objects they may refer to.
        engine.stop();
        context.reset();
        flowManager.reset();
    }

    void createTyped()
    {
        flowManager->getFilterManager("f").createFilter("typed", "FilterTypedProperties",
                                                        "BindingCheck", "1.0.0",
                                                        Weft::Core::FactoryResolver::Exact);
    }

    // A fresh "typed" block, for a case that starts from its defaults.
    void renewTyped()
    {
        flowManager->getFilterManager("f").destroyFilter("typed");
        createTyped();
    }

    // Each case on a fresh "typed" block.
    void check(std::initializer_list<SnippetCase> cases)
    {
        for (const SnippetCase& c : cases)
        {
            renewTyped();
            EXPECT_EQ(run(c.code), c.expected) << c.code;
        }
    }

    std::string run(const std::string& code) { return runSnippet(engine, code); }

    std::unique_ptr<Weft::Core::FlowManager> flowManager;
    std::unique_ptr<Util::Scripting::ScriptContext> context;
    Util::Scripting::LuaScriptEngine engine;
};

} // namespace BindingTesting
