/*
 * Wraps the user's C program in a header and a trailer, compiles it in memory and feeds it one
 * input matrix per pass. The text goes from the property through recompile to the engine, and the
 * exported wrappers __init and __data_event are what processData calls. Three flags link the
 * steps: _compilePending asks for a compile once trust allows it, _compiled permits calls, and
 * _initPending makes init run before the next data event. Each pass checks trust first, then a new
 * run, then the runner's state, then the compile, and only then calls user code.
 */
#include "Hub/BlockCCode.h"

#include "Hub/CCodeBlockSupport.h"
#include "Hub/CCodeHostFunctions.h"
#include "Hub/CCodeSample.h"
#include "Hub/PluginCompileSettings.h"
#include "Hub/SdkLocations.h"
#include "Util/System/CodeTrust.h"

#include "Weft/Core/FilterManager.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace Hub
{
namespace
{

constexpr unsigned short kMaxBufferSize = 32767;

// A stub is appended after the trailer and fills in the static function that the header only
// declares. The program then links, and the user sees the missing function as an error when it is
// called.
const char* const kInitStub = "static void init() { error(\"init() not implemented\"); }\n";
const char* const kDataEventStub =
    "static char data_event(const float* input, float* output, char* outputValid) "
    "{ error(\"data_event() not implemented\"); return 0; }\n";

// What a compile reads besides the code: the folder the user's quoted
// includes are found from, which the project's working folder mode sets,
// and the SDK.
std::string compileSurroundings()
{
    char folder[PATH_MAX];
    // If the folder cannot be read the text starts empty, which still compares consistently from
    // one run to the next.
    std::string read = ::getcwd(folder, sizeof folder) ? folder : "";
    try
    {
        // The line break keeps folder and SDK path apart, so a change in either one changes the
        // text.
        read += '\n' + getCurrentSdkPath();
    }
    catch (const Poco::NotFoundException&)
    {
        // No SDK: the compile fails, and says so.
    }
    return read;
}

// The minimum of 1 keeps both buffers from being empty; the maximum bounds what a user can make
// the block allocate.
void setRange(const Weft::Core::RangeProperty<unsigned short>& size)
{
    size.setMinimum(1);
    size.setMaximum(kMaxBufferSize);
    size.setStep(1);
}

} // namespace

BlockCCode::BlockCCode(const std::string& name)
    : Filter(name, true), _input("input", this), _output("output", this),
      _implCode("ImplCode", &properties()), _inputSize("InputSize", &properties()),
      _outputSize("OutputSize", &properties()), _reset("Reset", &properties())
{
    using Callback = Weft::Core::AbstractProperty::ChangeCallback;
    _implCode.setLanguage("C");
    // The sample is set before the callback is attached, so setting it does not compile. The one
    // compile of construction is the last statement, when buffers and engine user data are ready.
    _implCode.set(getCCodeSampleProgram());
    _implCode.setCallback(Callback(this, &BlockCCode::recompile));
    _outputSize.setCallback(Callback(this, &BlockCCode::onOutputSize));
    setRange(_outputSize);
    _outputSize.set(1);
    _inputSize.setCallback(Callback(this, &BlockCCode::onInputSize));
    setRange(_inputSize);
    _inputSize.set(1);
    _reset.setCallback(Callback(this, &BlockCCode::onReset));
    // The cast fixes which base class the untyped pointer refers to: hostDebugTrace takes it back
    // as a NamedObject, whose address may differ from that of the block.
    _engine.setUserData(static_cast<Weft::Core::NamedObject*>(this));
    compileDefaultImplementation(getName(), [this] { recompile(); });
}

BlockCCode::~BlockCCode() = default;

const std::string& BlockCCode::getHeader()
{
    // The static declarations let the trailer call both functions wherever the user defines them.
    // If one is not defined, the link error names it, and recompile looks for exactly that text.
    static const std::string header =
        getLibraryPrelude() +
        "static void init();\n"
        "static char data_event(const float* input, float* output, char* outputValid);\n";
    return header;
}

const std::string& BlockCCode::getTrailer()
{
    // The leading line break protects the wrapper from a last user line without one; after a
    // closing // comment it would otherwise be swallowed. The wrappers are not static, so the
    // engine can find them by name.
    static const std::string trailer =
        "\nvoid __init() { init(); }\n"
        "char __data_event(const float* input, float* output, char* outputValid) "
        "{ return data_event(input, output, outputValid); }\n";
    return trailer;
}

void BlockCCode::compileOnce(const std::string& code)
{
    // Each attempt begins from an empty compiler state, so the host function, paths and macros
    // have to be added again before compile.
    _engine.reset();
    _engine.addFunction(reinterpret_cast<void*>(&hostDebugTrace), "dbg_trace", {"const char*"},
                        "void");
    addSdkSettings(_engine, getCurrentSdkPath(), pluginCompileSettings(false));
    _engine.compile(code, getHeader());
}

void BlockCCode::recompile()
{
    // Cleared first, so that each early return or exception below leaves the block unable to call
    // the program.
    _compiled = false;
    // Compiling a received program already lets it name libraries the
    // compiler loads: it waits for the project's trust like running does.
    _compilePending = !Util::System::CodeTrust::isTrusted();
    if (_compilePending)
        return;
    // Read before compiling and kept even if the compile fails, so a folder or SDK that changes
    // meanwhile differs at the next run.
    _compiledIn = compileSurroundings();
    _compileErrorReported = false;
    const std::string user = _implCode.get();
    bool initStub = false;
    bool dataEventStub = false;
    // Takes at most three attempts. With both functions missing, the first reports one of them,
    // the second the other, and the third compiles with both stubs.
    for (;;)
    {
        // SyntaxException and NoPermissionException derive from RuntimeException, so their
        // handlers must stand before it.
        try
        {
            compileOnce(user + getTrailer() + (initStub ? kInitStub : "") +
                        (dataEventStub ? kDataEventStub : ""));
            break;
        }
        catch (const Poco::SyntaxException& e)
        {
            const Poco::SyntaxException within = withinUsersCode(e, user);
            _compileError = within.message();
            throw within;
        }
        catch (const Poco::NoPermissionException&)
        {
            // A file it includes changed since the trust: compiled again once
            // the project is trusted again.
            _compilePending = true;
            throw;
        }
        catch (const Poco::RuntimeException& e)
        {
            // A program without init or data_event gets a stub that reports
            // it when called; each stub is added once.
            const std::string& message = e.message();
            if (!initStub && message.find("undefined symbol 'init'") != std::string::npos)
                initStub = true;
            else if (!dataEventStub &&
                     message.find("undefined symbol 'data_event'") != std::string::npos)
                dataEventStub = true;
            else
            {
                _compileError = e.displayText();
                throw;
            }
        }
        catch (const Poco::Exception& e)
        {
            _compileError = e.displayText();
            throw;
        }
    }
    _compileError.clear();
    _compiled = true;
    _initPending = true;
}

void BlockCCode::onInputSize()
{
    _inputBuffer.assign(_inputSize.get(), 0.0f);
}

void BlockCCode::onOutputSize()
{
    _outputBuffer.assign(_outputSize.get(), 0.0f);
}

void BlockCCode::call(const std::string& name, CScriptEngine::FunctionCaller& caller)
{
    callUserFunction(_engine, name, caller);
}

bool BlockCCode::startsNewRun()
{
    const auto* flow = dynamic_cast<const Weft::Core::FilterManager*>(getManager());
    const std::uint64_t stops = flow ? flow->getStopCount() : 0;
    // An empty optional equals no number, so the very first pass counts as a new run even at stop
    // count 0.
    if (_runStops == stops)
        return false;
    _runStops = stops;
    return true;
}

bool BlockCCode::compileForRun(bool newRun)
{
    const bool failed = !_compileError.empty();
    try
    {
        // A pending compile is tried on any pass, the other reasons only at the start of a run,
        // which also spares reading the folder on each pass.
        if (_compilePending || (newRun && (failed || _compiledIn != compileSurroundings())))
            recompile();
    }
    catch (const Poco::NoPermissionException& e)
    {
        // Logged here because recompile does not store this failure in _compileError, so the
        // report below would not mention it.
        Weft::Core::Weft::log().error() << "[" << getName() << "] " << e.displayText();
        return false;
    }
    catch (const Poco::Exception&)
    {
        // Said below, once a run.
    }
    if (!_compileError.empty())
        reportCompileFailure();
    return _compiled;
}

void BlockCCode::reportCompileFailure()
{
    if (_compileErrorReported)
        return;
    _compileErrorReported = true;
    Weft::Core::Weft::log().error()
        << "[" << getName() << "] The C code did not compile: " << _compileError;
}

void BlockCCode::processData()
{
    // The program came with the project: it waits for the project's trust.
    if (waitsForTrust(getName(), _waitingForTrust))
        return;
    // Asked once per pass, since the call itself stores the new count and a second one would
    // answer false.
    const bool newRun = startsNewRun();
    // What user C left running ends with the run that started it: a new
    // runner, whose program starts again with its init().
    if (newRun && _engine.endLeftOverThreads())
        _initPending = true;
    // So is a runner its watchdog ended (a thread user C left running), or
    // any other that ended, within the run.
    if (_engine.needsNewRunner())
        _initPending = true;
    if (!compileForRun(newRun))
        return;
    try
    {
        if (_initPending)
        {
            CScriptEngine::SimpleFunctionCaller caller;
            call("__init", caller);
            // Cleared only after the call returned, so an init that throws stays pending.
            _initPending = false;
        }
        // Comes after init, which therefore runs even on a pass without new input.
        if (!_input.updateData())
            return;
        const double when = _input.getWhen();
        const CvxMatrixXd& matrix = _input.data(true);
        const std::size_t available = static_cast<std::size_t>(matrix.size());
        const bool tooLarge = available > _inputBuffer.size();
        if (tooLarge && !_inputTooLarge)
            Weft::Core::Weft::log().warning()
                << "[" << getName() << "] Input of " << available << " values, only the first "
                << _inputBuffer.size() << " are used (InputSize)";
        // With InputSize 4, a matrix of 6 values warns once and passes on the first 4. Further
        // large ones stay quiet until one of 4 or fewer clears the flag.
        _inputTooLarge = tooLarge;
        const std::size_t count = std::min(available, _inputBuffer.size());
        for (std::size_t i = 0; i < count; ++i)
            _inputBuffer[i] = static_cast<float>(matrix.data()[i]);

        // Output is opt-in: unless the program sets this, the pass ends without sending anything.
        char valid = 0;
        CCodeFuncCaller caller(_inputBuffer.data(), _inputBuffer.size(), _outputBuffer.data(),
                               _outputBuffer.size(), &valid);
        call("__data_event", caller);
        // A nonzero result drops this output only; the program stays loaded and gets the next
        // input.
        if (caller.getResult() != 0)
        {
            Weft::Core::Weft::log().error()
                << "[" << getName() << "] Returned: " << caller.getResult();
            return;
        }
        if (!valid)
            return;
        CvxMatrixXd& out = _output.data();
        out.resize(1, static_cast<Eigen::Index>(_outputBuffer.size()));
        for (std::size_t i = 0; i < _outputBuffer.size(); ++i)
            out.data()[i] = _outputBuffer[i];
        _output.flush(when);
    }
    catch (const Poco::Exception& e)
    {
        Weft::Core::Weft::log().error() << "[" << getName() << "] " << e.displayText();
        // A failed or timed-out call stops the program: no further call is made until a recompile
        // succeeds.
        _compiled = false;
    }
}

} // namespace Hub
