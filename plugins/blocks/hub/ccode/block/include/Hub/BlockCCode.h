// A block whose processing is a small C program of the user's ("ImplCode"):
// compiled in memory, init() called once, then data_event() for each input
// matrix as floats; when the program marks its output valid, the output
// floats leave as one row with the input's time. A program that did not
// compile is compiled again at the start of each run, as is one whose
// working folder or SDK changed since; a failure is logged once a run.
//
// Locking: the properties' callbacks (recompile, buffer sizes, Reset) run
// under the disabler lock their setter takes on the block's flow, so they
// never overlap a pass.
#pragma once

#include "Hub/CScriptEngine.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ScriptProperty.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Hub
{

class BlockCCode : public Weft::Core::Filter
{
public:
    explicit BlockCCode(const std::string& name);
    ~BlockCCode() override;

    void processData() override;
    static const char* getTypeName() { return "BlockCCode"; }
    const char* getType() const override { return getTypeName(); }

    // The text compiled around the user's program.
    static const std::string& getHeader();
    static const std::string& getTrailer();

private:
    void recompile();
    // One compile of code from a new compiler state.
    void compileOnce(const std::string& code);
    void call(const std::string& name, CScriptEngine::FunctionCaller& caller);
    void onInputSize();
    void onOutputSize();
    void onReset() { _initPending = true; }
    // True at the first pass of each run of the block's flow.
    bool startsNewRun();
    // Compiles again where the last compile failed or read another folder
    // or SDK than now; false when no program runs in this run.
    bool compileForRun(bool newRun);
    void reportCompileFailure();

    Weft::Core::InputPin<CvxMatrixXd> _input;
    Weft::Core::OutputPin<CvxMatrixXd> _output;
    Weft::Core::ScriptProperty _implCode;
    Weft::Core::RangeProperty<unsigned short> _inputSize;
    Weft::Core::RangeProperty<unsigned short> _outputSize;
    Weft::Core::CommandProperty _reset;
    CScriptEngine _engine;
    bool _compiled = false;
    bool _initPending = true;
    // Warned once until an input fits again.
    bool _inputTooLarge = false;
    bool _waitingForTrust = false;
    bool _compilePending = false;
    // Why the last compile failed; empty once one succeeded.
    std::string _compileError;
    bool _compileErrorReported = false;
    // What the last compile read besides the code: the working folder and the SDK.
    std::string _compiledIn;
    // The flow's stop count at the block's last pass: a new count, a new run.
    std::optional<std::uint64_t> _runStops;
    std::vector<float> _inputBuffer;
    std::vector<float> _outputBuffer;
};

} // namespace Hub
