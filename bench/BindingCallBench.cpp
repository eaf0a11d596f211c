// Cost of one property read through the engine's Lua module: getDouble() of
// a block's property from a Lua loop on a stopped flow (a DisablerLocker on
// an idle flow plus one wrapped call), against the same loop calling a plain
// Lua function.
#include "Util/Scripting/LuaScriptEngine.h"
#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptValue.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PluginManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace
{

const int callsPerLoop = 1000000;

const char* const loops = R"lua(
local gain = flowMgr:getFilterManager("f"):getFilter("gain"):getProperty("gain")
local function plain() return 1.0 end
function readGain(n)
    local sum = 0
    for i = 1, n do sum = sum + gain:getDouble() end
    return sum
end
function callPlain(n)
    local sum = 0
    for i = 1, n do sum = sum + plain() end
    return sum
end
)lua";

// A flow "f" with a gain block of the harness check plug-in, and an engine
// with the module loaded and the flow manager published as "flowMgr".
class LuaBench
{
public:
    LuaBench() : _context(Util::Scripting::ScriptContext::Global)
    {
        _flowManager.getPluginManager().loadPlugin(HARNESS_CHECK_PLUGIN);
        _flowManager.createFilterManager("f").createFilter(
            "gain", "FilterGain", "HarnessCheck", "1.0.0", Weft::Core::FactoryResolver::Exact);
        _context.attachElement(&_flowManager, typeid(Weft::Core::FlowManager*), "flowMgr");
        _engine.start();
        _engine.loadModule("WeftCore", WEFTCORE_MODULE);
        if (!_engine.execute(loops))
            throw std::runtime_error("the benchmark's Lua code failed");
    }
    ~LuaBench() { _engine.stop(); }

    void loop(const char* function)
    {
        Util::Scripting::ScriptValue result;
        if (!_engine.call(function, result, {Util::Scripting::ScriptValue(callsPerLoop)}))
            throw std::runtime_error(std::string(function) + " failed");
        benchmark::DoNotOptimize(result);
    }

private:
    Weft::Core::FlowManager _flowManager;
    Util::Scripting::ScriptContext _context;
    Util::Scripting::LuaScriptEngine _engine;
};

void run(benchmark::State& state, const char* function)
{
    LuaBench bench;
    for (auto _ : state)
        bench.loop(function);
    // Seconds per call (shown with an SI prefix: 500n is 500 ns).
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * callsPerLoop,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GetDoubleFromLua(benchmark::State& state)
{
    run(state, "readGain");
}

void BM_PlainLuaCall(benchmark::State& state)
{
    run(state, "callPlain");
}

BENCHMARK(BM_GetDoubleFromLua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLuaCall)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
