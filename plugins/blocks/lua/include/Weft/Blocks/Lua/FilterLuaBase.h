// The base of the Lua blocks: a private Lua state per block that runs a
// declaration script after each change of its text and a step script every
// pass, between publishing the inputs as inData and sending outData. The
// block types say how pin values become Lua values and back. Passes run no
// script until the block's project is trusted.
//
// Locks: a pass runs under the flow's run lock and then _mutex; a pin count
// change runs under the flow's DisablerLocker and then takes _mutex. The Lua
// state is touched only inside a pass (and by the constructor and destructor).
#pragma once

#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ScriptProperty.h"

#include <Poco/Mutex.h>

#include <atomic>

struct lua_State;
struct lua_Debug;

namespace Weft
{
namespace Blocks
{
namespace Lua
{

class FilterLuaBase : public Core::Filter
{
public:
    // A script text that keeps its compiled chunk in the Lua registry until
    // the text is set again.
    class ScriptPropertyHelper : public Core::ScriptProperty
    {
    public:
        ScriptPropertyHelper(const std::string& name, Core::PropertyBag* bag);

        // The change callback: every set, even of the same text.
        void markChanged() { _changed = true; }
        bool isChanged() const { return _changed; }

        // Compiles (or takes from the cache) and runs the script; false on an
        // error, whose value is then on top of the stack. An empty text runs
        // nothing.
        bool execute(lua_State* state) const;

    private:
        // Set on the setting thread under the flow's lock, read in a pass.
        mutable std::atomic<bool> _changed{false};
        // The registry reference of the compiled text, or -1; used in passes only.
        mutable int _reference = -1;
    };

    explicit FilterLuaBase(const std::string& name);
    ~FilterLuaBase() override;

    void processData() override;

protected:
    // Make the pins match inputNumber / outputNumber.
    virtual void updateInputPins() = 0;
    virtual void updateOutputPins() = 0;
    // Publishes inData and a fresh outData; returns the pass time.
    virtual double pushInputs() = 0;
    // Sends what outData holds, stamped with time.
    virtual void pullOutputs(double time) = 0;

    lua_State* state() const { return _pLuaState; }
    int inputCount() const { return _inputNumber.get(); }
    int outputCount() const { return _outputNumber.get(); }
    // For the block types' constructors and destructors.
    void setPinCounts(int inputs, int outputs);
    // First thing of a block type's destructor: a script still running
    // stops at its next check.
    void interruptScripts() { _interrupted = true; }

    // Logs "<name>: <message>" for the error value on top of the stack and pops it.
    void reportScriptError();

private:
    void onInputNumberChanged();
    void onOutputNumberChanged();
    // Sets _updatingPins around update; an exception passes on after it is reset.
    template <class Update> void rebuildPins(Update update);
    void runScripts();
    // True when the running script must stop: the block is going or its
    // flow was asked to stop.
    bool isInterrupted() const;
    static void interruptHook(lua_State* state, lua_Debug* debug);

    ScriptPropertyHelper _declarationScript;
    Core::RangeProperty<int> _inputNumber;
    Core::RangeProperty<int> _outputNumber;
    ScriptPropertyHelper _stepScript;
    lua_State* _pLuaState = nullptr;
    bool _updatingPins = false; // guarded by _mutex
    bool _waiting = false;      // guarded by _mutex: the untrusted pass was logged
    Poco::FastMutex _mutex;     // a whole pass, against a pin rebuild
    std::atomic<bool> _interrupted{false};
};

} // namespace Lua
} // namespace Blocks
} // namespace Weft
