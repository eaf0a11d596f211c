// Every constant the GUI core's module carries for an element type, role,
// running mode, buffer kind and panel plug-in kind equals its C++ constant:
// the classes, roles and modes come from a table generated from the headers.
#include "Bench/ElementRole.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FactoryElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/LinkElement.h"
#include "Bench/MoveableElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinElement.h"
#include "Bench/PinManagerElement.h"
#include "Bench/PluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/RunningMode.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Util/Scripting/LuaScriptEngine.h"
#include "Util/Scripting/ScriptValue.h"

#include <gtest/gtest.h>

// After the element headers it names.
#include "BenchCoreConstantTable.h"

#include <string>
#include <utility>
#include <vector>

namespace BindingTesting
{
namespace
{

// The constants whose Lua names are not the C++ ones, or that have no class
// constant of their own.
const std::pair<const char*, unsigned> NamedConstants[] = {
    {"PinManager_Type", Bench::ElementType::PinManagerMixin},
    {"PanelManager_Type", Bench::ElementType::PanelManagerMixin},
    {"ExportPinElement_Type", Bench::ExportPinRole},
    {"RealInputPinElement_FifoBuffer", Bench::RealInputPinElement::Fifo},
    {"RealInputPinElement_LifoBuffer", Bench::RealInputPinElement::Lifo},
    {"PanelPluginElement_PanelPlugin", Bench::PanelPluginElement::PanelPlugin},
    {"PanelPluginElement_InterfacePlugin", Bench::PanelPluginElement::ToolPlugin},
    {"PanelPluginElement_ScriptPlugin", Bench::PanelPluginElement::ScriptEnginePlugin},
};

class BenchCoreConstantsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _engine.start();
        _engine.loadModule("WeftCore", WEFTCORE_MODULE);
        _engine.loadModule("BenchCore", BENCHCORE_MODULE);
        ASSERT_TRUE(_engine.execute("function constant(name) return BenchCore[name] end"));
    }

    void TearDown() override { _engine.stop(); }

    void expectConstant(const char* name, unsigned value)
    {
        Util::Scripting::ScriptValue result;
        ASSERT_TRUE(
            _engine.call("constant", result, {Util::Scripting::ScriptValue(std::string(name))}));
        ASSERT_EQ(result.type(), Util::Scripting::ScriptValue::Double) << name << " is missing";
        EXPECT_EQ(result.getDouble(), double(value)) << name;
    }

    Util::Scripting::LuaScriptEngine _engine;
};

TEST_F(BenchCoreConstantsTest, EveryClassRoleAndModeFromTheHeaders)
{
    // The generator found them all: 26 classes with a type constant of
    // their own (three more are named below), 30 roles and 5 modes.
    EXPECT_EQ(std::size(GeneratedConstants), 26u + 30u + 5u);
    for (const auto& [name, value] : GeneratedConstants)
        expectConstant(name, value);
}

TEST_F(BenchCoreConstantsTest, NamedDifferentlyOrWithoutClassConstant)
{
    for (const auto& [name, value] : NamedConstants)
        expectConstant(name, value);
}

} // namespace
} // namespace BindingTesting
