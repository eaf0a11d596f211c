// What the binding module tests share to run Lua snippets: run(), defined in
// the engine by RunnerCode, runs a snippet under pcall and gives its results
// as text, or "error: " and the error's text.
#pragma once

#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptValue.h"

#include <string>

namespace BindingTesting
{

// Results joined by ", "; a table as {a,b,...} (its entries 1..#t).
inline const char* const RunnerCode = R"lua(
local function show(value)
    if type(value) ~= "table" then
        return tostring(value)
    end
    local items = {}
    for i = 1, #value do
        items[i] = show(value[i])
    end
    return "{" .. table.concat(items, ",") .. "}"
end

function run(code)
    local chunk, message = loadstring(code)
    if not chunk then
        return "compile: " .. message
    end
    local results = {pcall(chunk)}
    if not results[1] then
        return "error: " .. tostring(results[2])
    end
    local parts = {}
    for i = 2, table.maxn(results) do
        parts[#parts + 1] = show(results[i])
    end
    return table.concat(parts, ", ")
end
)lua";

// One snippet and what run() gives for it.
struct SnippetCase
{
    const char* code;
    const char* expected;
};

inline std::string runSnippet(Util::Scripting::ScriptEngine& engine, const std::string& code)
{
    Util::Scripting::ScriptValue result;
    if (!engine.call("run", result, {Util::Scripting::ScriptValue(code)}))
        return "(run failed)";
    return result.getString();
}

} // namespace BindingTesting
