#include "Weft/Blocks/Lua/FilterLuaBase.h"

#include "Util/Scripting/LuaChunks.h"
#include "Util/Scripting/LuaPrintLine.h"
#include "Util/System/CodeTrust.h"

#include "Weft/Core/FilterManager.h"
#include "Weft/Core/Synchronizer.h"
#include "Weft/Core/Weft.h"

#include <lua.hpp>

#include <string>

namespace Weft
{
namespace Blocks
{
namespace Lua
{

namespace
{

// Registry key of the block that owns a state, for the interrupt hook.
const char blockKey = 0;

// How many Lua instructions run between two interrupt checks.
const int instructionsPerCheck = 10000;

// The replacement of Lua's print: one information line on the engine log.
int luaPrint(lua_State* state)
{
    Core::Weft::logger().information(Util::Scripting::printLine(state));
    return 0;
}

// The error value as text; values without text are named by their type.
std::string errorText(lua_State* state)
{
    std::size_t length = 0;
    if (const char* text = lua_tolstring(state, -1, &length))
        return std::string(text, length);
    return std::string("(error object is a ") + luaL_typename(state, -1) + " value)";
}

} // namespace

FilterLuaBase::FilterLuaBase(const std::string& name)
    : Filter(name, true), _declarationScript("declarationScript", &properties()),
      _inputNumber("inputNumber", &properties()), _outputNumber("outputNumber", &properties()),
      _stepScript("stepScript", &properties())
{
    _pLuaState = luaL_newstate();
    if (!_pLuaState)
        throw std::bad_alloc();
    luaL_openlibs(_pLuaState);
    lua_pushcclosure(_pLuaState, luaPrint, 0);
    lua_setfield(_pLuaState, LUA_GLOBALSINDEX, "print");
    lua_pushlightuserdata(_pLuaState, const_cast<char*>(&blockKey));
    lua_pushlightuserdata(_pLuaState, this);
    lua_rawset(_pLuaState, LUA_REGISTRYINDEX);
    // A script that never ends must not hold its flow forever.
    lua_sethook(_pLuaState, interruptHook, LUA_MASKCOUNT, instructionsPerCheck);

    try
    {
        // The engine's loaders: source text only, and a trusted project's
        // modules run only as the trust first saw them.
        Util::Scripting::LuaChunks::replaceLoaders(_pLuaState);
        _stepScript.set("outData[0] = inData[0]");
        _inputNumber.setCallback(
            Core::AbstractProperty::ChangeCallback(this, &FilterLuaBase::onInputNumberChanged));
        _outputNumber.setCallback(
            Core::AbstractProperty::ChangeCallback(this, &FilterLuaBase::onOutputNumberChanged));
        for (const Core::RangeProperty<int>* count : {&_inputNumber, &_outputNumber})
        {
            count->setMinimum(0);
            count->setMaximum(50);
            count->setStep(1);
        }
    }
    catch (...)
    {
        // No destructor runs for a block that was never made.
        lua_close(_pLuaState);
        throw;
    }
}

FilterLuaBase::~FilterLuaBase()
{
    // Frees every cached chunk and every object the scripts still hold.
    lua_close(_pLuaState);
}

void FilterLuaBase::setPinCounts(int inputs, int outputs)
{
    _inputNumber.set(inputs);
    _outputNumber.set(outputs);
}

void FilterLuaBase::processData()
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    if (_updatingPins)
        return;
    // The scripts came with the project: they wait for its trust.
    if (!Util::System::CodeTrust::isTrusted())
    {
        if (!_waiting)
            Core::Weft::log().warning()
                << getName() << ": the scripts do not run: the project is not trusted";
        _waiting = true;
        return;
    }
    _waiting = false;
    const double time = pushInputs();
    runScripts();
    // Also after a script error: what the step stored before it is sent.
    pullOutputs(time);
}

template <class Update> void FilterLuaBase::rebuildPins(Update update)
{
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        _updatingPins = true;
    }
    try
    {
        update();
    }
    catch (...)
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        _updatingPins = false;
        throw;
    }
    Poco::FastMutex::ScopedLock lock(_mutex);
    _updatingPins = false;
}

void FilterLuaBase::onInputNumberChanged()
{
    rebuildPins([this] { updateInputPins(); });
}

void FilterLuaBase::onOutputNumberChanged()
{
    rebuildPins([this] { updateOutputPins(); });
}

void FilterLuaBase::runScripts()
{
    lua_settop(_pLuaState, 0);
    if (_declarationScript.isChanged() && !_declarationScript.execute(_pLuaState))
        reportScriptError();
    if (!_stepScript.execute(_pLuaState))
        reportScriptError();
}

void FilterLuaBase::reportScriptError()
{
    Core::Weft::log().error() << getName() << ": " << errorText(_pLuaState);
    lua_settop(_pLuaState, -2);
}

bool FilterLuaBase::isInterrupted() const
{
    if (_interrupted)
        return true;
    auto* flow = dynamic_cast<Core::FilterManager*>(getManager());
    return flow && !flow->sleepUnlessStopped(0);
}

void FilterLuaBase::interruptHook(lua_State* state, lua_Debug*)
{
    lua_pushlightuserdata(state, const_cast<char*>(&blockKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    const auto* block = static_cast<const FilterLuaBase*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    if (block && block->isInterrupted())
        luaL_error(state, "script interrupted");
}

} // namespace Lua
} // namespace Blocks
} // namespace Weft
