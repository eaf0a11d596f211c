// What the Lua block types share: pins of one value type T named "inData[i]"
// and "outData[i]", and the pass around the scripts. A type says only how a
// received value becomes a Lua value and a Lua value becomes one to send.
#pragma once

#include "Weft/Blocks/Lua/FilterLuaBase.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <lua.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{
namespace Lua
{

template <class T> class FilterLuaTyped : public FilterLuaBase
{
public:
    explicit FilterLuaTyped(const std::string& name) : FilterLuaBase(name) {}

protected:
    // Pushes the Lua value of a received one.
    virtual void pushValue(const T& value) = 0;
    // Converts the Lua value at index into target; false for a value the
    // type does not take, leaving target as it was.
    virtual bool pullValue(int index, T& target) = 0;

    // For the block types' destructors: deletes every pin.
    void removePins()
    {
        interruptScripts();
        setPinCounts(0, 0);
    }

    void updateInputPins() override { resize(_inputs, inputCount(), "inData["); }
    void updateOutputPins() override { resize(_outputs, outputCount(), "outData["); }

    double pushInputs() override
    {
        lua_State* L = state();
        double time = 0.0;
        if (_inputs.empty())
        {
            lua_pushnil(L);
        }
        else
        {
            lua_createtable(L, 0, static_cast<int>(_inputs.size()));
            for (std::size_t i = 0; i < _inputs.size(); ++i)
            {
                lua_pushnumber(L, static_cast<lua_Number>(i));
                Core::InputPin<T>& pin = *_inputs[i];
                if (pin.updateData())
                {
                    time = std::max(time, pin.getWhen());
                    pushValue(pin.data(true));
                }
                else
                {
                    lua_pushnil(L);
                }
                lua_rawset(L, -3);
            }
        }
        // Raw: a metatable a script gave the globals must not fail the pass.
        setGlobal("inData");
        lua_newtable(L);
        setGlobal("outData");
        return time;
    }

    void pullOutputs(double time) override
    {
        lua_State* L = state();
        lua_pushliteral(L, "outData");
        lua_rawget(L, LUA_GLOBALSINDEX);
        if (!lua_istable(L, -1))
        {
            lua_pop(L, 1);
            return;
        }
        const int table = lua_gettop(L);
        for (std::size_t i = 0; i < _outputs.size(); ++i)
        {
            if (!readField(table, i))
                continue;
            Core::OutputPin<T>& pin = *_outputs[i];
            if (pullValue(-1, pin.data()))
                pin.flush(time);
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }

private:
    template <class Pin>
    void resize(std::vector<std::unique_ptr<Pin>>& pins, int count, const char* prefix)
    {
        const std::size_t wanted = static_cast<std::size_t>(count);
        while (pins.size() > wanted)
            pins.pop_back();
        while (pins.size() < wanted)
            pins.push_back(std::make_unique<Pin>(prefix + std::to_string(pins.size()) + "]", this));
    }

    void setGlobal(const char* name)
    {
        lua_State* L = state();
        lua_pushstring(L, name);
        lua_insert(L, -2);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }

    // Pushes outData[i]. A metamethod of the table runs protected: its error
    // is reported and the output skipped, instead of ending the program.
    bool readField(int table, std::size_t i)
    {
        lua_State* L = state();
        if (!lua_getmetatable(L, table))
        {
            lua_pushnumber(L, static_cast<lua_Number>(i));
            lua_rawget(L, table);
            return true;
        }
        lua_pop(L, 1);
        lua_pushcfunction(L, &FilterLuaTyped::getField);
        lua_pushvalue(L, table);
        lua_pushnumber(L, static_cast<lua_Number>(i));
        if (lua_pcall(L, 2, 1, 0) == 0)
            return true;
        reportScriptError();
        return false;
    }

    static int getField(lua_State* L)
    {
        lua_gettable(L, 1);
        return 1;
    }

    std::vector<std::unique_ptr<Core::InputPin<T>>> _inputs;
    std::vector<std::unique_ptr<Core::OutputPin<T>>> _outputs;
};

} // namespace Lua
} // namespace Blocks
} // namespace Weft
