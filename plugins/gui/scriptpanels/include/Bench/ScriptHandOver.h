// Runs a panel script after handing it values as Lua values, never as source
// text: a fixed prelude defines a Lua function, which is called with the
// values and publishes them (as globals or getter functions) before the
// script runs. GUI thread only.
#pragma once

#include "Util/Scripting/ScriptValue.h"

#include <string>
#include <vector>

namespace Util
{
namespace Scripting
{
class ScriptContext;
class ScriptFunction;
} // namespace Scripting
} // namespace Util

namespace Bench
{

struct ScriptHandOver
{
    std::string prelude;  // Lua text without data, defining receiver
    std::string receiver; // global function the values are handed to

    // False when the prelude, the hand-over or the script failed (the script
    // is then not called): the failure has been reported to the script
    // engine's listener.
    bool run(const Util::Scripting::ScriptContext& context, const std::string& scopeName,
             const std::vector<Util::Scripting::ScriptValue>& values,
             const Util::Scripting::ScriptFunction& function) const;
};

} // namespace Bench
