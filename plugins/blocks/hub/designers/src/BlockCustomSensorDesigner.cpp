/*
 * Compiles the user's C and runs it inside the flow's passes. A pass goes from processData through
 * prepare, which compiles when the SDK path changed or a compile is pending, to run, which calls
 * the program's init, subscribe or unsubscribe and data event entry points in that order. Events
 * the code sends come back through hostNotify to notify, which puts them on both output pins. The
 * flags _compiled, _initPending and _subscribed record how far the program has come, so a new
 * compile starts again at init.
 */
#include "Hub/BlockCustomSensorDesigner.h"

#include "Hub/CCodeBlockSupport.h"
#include "Hub/CCodeHostFunctions.h"
#include "Hub/CustomSensorCode.h"
#include "Hub/DecodeToMatrix.h"
#include "Hub/PluginCompileSettings.h"
#include "Hub/SdkLocations.h"
#include "Hub/sensor_types.h"
#include "Util/System/CodeTrust.h"
#include "Util/System/ExceptionText.h"
#include "Util/System/ScopeExit.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

#include <cstdint>
#include <stdexcept>

namespace Hub
{
namespace
{

// The hub's clock ticks every 30.51 microseconds.
constexpr double kTickSeconds = 0.000001 * 30.51;

void hostNotify(void* engine, unsigned int ticks, const void* data, unsigned short size)
{
    // The void pointer must be cast back to the type it was stored as, NamedObject, before the
    // dynamic_cast can find the designer. An owner of another type is ignored.
    auto* owner =
        static_cast<Weft::Core::NamedObject*>(static_cast<CScriptEngine*>(engine)->getUserData());
    if (auto* designer = dynamic_cast<BlockCustomSensorDesigner*>(owner))
        designer->notify(ticks, data, size);
}

} // namespace

BlockCustomSensorDesigner::BlockCustomSensorDesigner(const std::string& name)
    : BlockDesignerBase(name), _sensorHandle("sensorHandle", this), _data("data", this),
      _sensorId("SensorID", &properties()),
      _sensorDependencies("SensorDependencies", &properties()),
      _implCode("ImplCode", &properties()), _format("Format", &properties()),
      _enabled("Enabled", &properties()), _reset("Reset", &properties())
{
    using Callback = Weft::Core::AbstractProperty::ChangeCallback;
    // The properties get their range and defaults before the callbacks are registered. The
    // constructor then parses the format and builds the pins once itself, when everything they use
    // is in place.
    _sensorDependencies.setMinimum(1);
    _sensorDependencies.setMaximum(9);
    _sensorDependencies.setStep(1);
    _sensorDependencies.set(1);
    _implCode.setLanguage("C");
    _implCode.set(CustomSensorCode::getSample());
    _format.set("int32q16");
    _enabled.set(true);

    _sensorId.setCallback(Callback(this, &BlockCustomSensorDesigner::onSensorIdChanged));
    _sensorDependencies.setCallback(
        Callback(this, &BlockCustomSensorDesigner::rebuildDependencies));
    _implCode.setCallback(Callback(this, &BlockCustomSensorDesigner::recompile));
    _reset.setCallback(Callback(this, &BlockCustomSensorDesigner::recompile));
    _format.setCallback(Callback(this, &BlockCustomSensorDesigner::onFormatChanged));

    _sensorHandle.data().sensorType = getSensorId();
    _sensorHandle.data().size = 0;
    onFormatChanged();
    rebuildDependencies();
    _engine.setUserData(static_cast<Weft::Core::NamedObject*>(this));
    compileDefaultImplementation(getName(), [this] { recompile(); });
}

BlockCustomSensorDesigner::~BlockCustomSensorDesigner() = default;

void BlockCustomSensorDesigner::onSensorIdChanged()
{
    _sensorHandle.data().sensorType = _sensorId.unsafeGet() + SensorIdProperty::sFirstId;
}

void BlockCustomSensorDesigner::onFormatChanged()
{
    parseSensorEventFormat(_format.unsafeGet(), _parsedFormat);
}

void BlockCustomSensorDesigner::rebuildDependencies()
{
    {
        // Taking the mutex waits for a running pass to end. It is released again before the pins
        // change; from then on _busy makes processData return at once instead of waiting.
        Poco::FastMutex::ScopedLock lock(_mutex);
        _busy = true;
    }
    Util::System::ScopeExit done(
        [this]
        {
            Poco::FastMutex::ScopedLock lock(_mutex);
            _busy = false;
        });
    const std::size_t wanted = static_cast<std::size_t>(_sensorDependencies.get());
    // Only the difference is built: going from 1 to 3 adds sensorHandle#1 and sensorHandle#2 and
    // leaves sensorHandle#0 as it is.
    for (std::size_t index = _dependencies.size(); index < wanted; ++index)
        _dependencies.push_back(std::make_shared<Weft::Core::InputPin<BlockSensorEvent>>(
            "sensorHandle#" + std::to_string(index), this));
    // A dropped pin leaves its source as it goes.
    if (_dependencies.size() > wanted)
        _dependencies.resize(wanted);
}

void BlockCustomSensorDesigner::recompile()
{
    Weft::Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    _compiled = false;
    // Compiling already lets the code name files and libraries the compiler
    // loads: a received implementation waits for the project's trust.
    _compilePending = !Util::System::CodeTrust::isTrusted();
    if (!_compilePending)
        compile();
}

void BlockCustomSensorDesigner::compile()
{
    _engine.reset();
    _compiled = false;
    const std::string sdk = getCurrentSdkPath();
    // Remembered first: a failing compile is not retried every pass.
    _sdkPath = sdk;
    const std::string user = _implCode.get();
    std::string stubs;
    // Runs at most twice. If the first attempt lacks only gravity_data_event, its stub is added
    // and the second attempt compiles; a failure with stubs already present is passed on, so the
    // loop cannot go on forever.
    for (;;)
    {
        try
        {
            // Stubs and trailer follow the user's text, so they do not shift its line numbers.
            compileOnce(sdk, user + "\n" + stubs + CustomSensorCode::getTrailer());
            break;
        }
        catch (const Poco::SyntaxException& e)
        {
            throw withinUsersCode(e, user);
        }
        catch (const Poco::RuntimeException& e)
        {
            // The data events the code leaves out end a call that reaches
            // them; the compiler names them all at once.
            const std::set<std::string> missing =
                CustomSensorCode::undefinedDataEvents(e.message());
            if (!stubs.empty() || missing.empty())
                throw;
            for (const std::string& name : missing)
                stubs += CustomSensorCode::dataEventStub(name);
        }
    }
    // Reached only after a successful compile. The new program has no state yet, so the next run
    // must call its init first.
    _compiled = true;
    _initPending = true;
}

void BlockCustomSensorDesigner::compileOnce(const std::string& sdk, const std::string& code)
{
    // Each attempt starts from a reset engine, so all settings, files, functions and symbols below
    // are added again.
    _engine.reset();
    addSdkSettings(_engine, sdk, pluginCompileSettings(true));
    std::vector<std::string> directories;
    getIncludeDirectories(directories);
    for (const std::string& directory : directories)
        _engine.addIncludePath(directory);
    std::vector<std::string> sources;
    getSourceFiles(sources);
    for (const std::string& source : sources)
        _engine.addFile(source);
    // The listed types are those the C code passes; hostNotify's first parameter, the engine, is
    // not among them.
    _engine.addFunction(reinterpret_cast<void*>(&hostNotify), "notify",
                        {"unsigned int", "const void*", "unsigned short"}, "void");
    _engine.addFunction(reinterpret_cast<void*>(&hostDebugTrace), "dbg_trace", {"const char*"},
                        "void");
    // gyrometer_subscribe and the like name the gyroscope's functions.
    for (const auto& alias : {std::make_pair("gyrometer", "gyroscope"),
                              std::make_pair("uncal_gyrometer", "uncal_gyroscope")})
        for (const char* suffix :
             {"_subscribe", "_unsubscribe", "_set_period", "_data_event", "_period_event"})
            _engine.defineSymbol(alias.first + std::string(suffix),
                                 alias.second + std::string(suffix));
    _engine.compile(code, CustomSensorCode::getPrelude());
}

void BlockCustomSensorDesigner::notify(std::uint32_t ticks, const void* data, std::uint16_t size)
{
    // Ticks become seconds: 32776 ticks give about 0.999996 s.
    const double time = ticks * kTickSeconds;
    // Checked before either pin is touched, so an oversized event sends nothing.
    if (size > SENSOR_PAYLOAD_SIZE)
        throw std::runtime_error("Event data size out of range");
    _sensorHandle.data().setData(data, size);
    _sensorHandle.flush(time);
    decodeToMatrix(static_cast<const std::uint8_t*>(data), size, _data.data(), _parsedFormat);
    _data.flush(time);
}

void BlockCustomSensorDesigner::processData()
{
    if (waitsForTrust(getName(), _waitingForTrust))
        return;
    Poco::FastMutex::ScopedLock lock(_mutex);
    if (_busy || !prepare())
        return;
    run();
}

bool BlockCustomSensorDesigner::prepare()
{
    std::string sdk;
    try
    {
        sdk = getCurrentSdkPath();
    }
    catch (const Poco::NotFoundException& e)
    {
        // Said once per loss of the variable; the flow goes on.
        if (!_sdkMissing)
            Weft::Core::Weft::log().warning()
                << "[" << getName() << "] The C code waits for the SDK: " << e.displayText();
        _sdkMissing = true;
        return false;
    }
    // Finding the path again re-arms the warning for the next loss.
    _sdkMissing = false;
    if (sdk != _sdkPath || _compilePending)
    {
        if (sdk != _sdkPath)
            Weft::Core::Weft::log().trace()
                << "[" << getName() << "]  Device SDK path updated. Re-parsing implementation...";
        // Cleared before compiling, so an ordinary failure is not repeated each pass; only the
        // permission failure below sets it again.
        _compilePending = false;
        try
        {
            compile();
        }
        catch (const Poco::NoPermissionException& e)
        {
            // A file it compiles changed since the trust: compiled again
            // once the project is trusted again.
            _compilePending = true;
            Weft::Core::Weft::log().error() << "[" << getName() << "] " << e.displayText();
        }
        catch (...)
        {
            Weft::Core::Weft::log().warning()
                << "[" << getName() << "]  Cannot parse implementation:"
                << Util::System::describeException(std::current_exception());
        }
    }
    // Also false after run has failed, so broken code stays idle until something triggers a new
    // compile.
    return _compiled;
}

void BlockCustomSensorDesigner::run()
{
    try
    {
        // A new runner, as after its watchdog ended the last (a thread user
        // C left running): the program starts again from its init().
        if (_engine.needsNewRunner())
            _initPending = true;
        if (_initPending)
        {
            CScriptEngine::SimpleFunctionCaller caller;
            callUserFunction(_engine, "__init", caller);
            // Set only after init returns, so an init that throws stays pending. Clearing
            // _subscribed makes an enabled block subscribe again in this same pass.
            _initPending = false;
            _subscribed = false;
        }
        const bool enabled = _enabled.unsafeGet();
        // Acts only on a change: switching Enabled off calls __unsubscribe_event once, and later
        // passes end at the check below without reading the inputs.
        if (enabled != _subscribed)
        {
            CScriptEngine::SimpleFunctionCaller caller;
            callUserFunction(_engine, enabled ? "__subscribe_event" : "__unsubscribe_event",
                             caller);
            _subscribed = enabled;
        }
        if (!_subscribed)
            return;
        for (const auto& pin : _dependencies)
        {
            if (!pin->updateData())
                continue;
            const double when = pin->getWhen();
            const BlockSensorEvent event = pin->data(true);
            // Ticks of the hub's clock, of which the code sees the low 32 bits.
            const auto ticks = static_cast<std::int64_t>(when * 1000000.0 / 30.51);
            DataEventFuncCaller caller(static_cast<std::uint32_t>(ticks), event.data, event.size);
            // The mask leaves the sensor id, which picks the entry point: type 1 calls
            // __accelerometer_data_event.
            callUserFunction(_engine,
                             "__" +
                                 CustomSensorCode::sensorCName(event.sensorType & SENSOR_ID_MASK) +
                                 "_data_event",
                             caller);
        }
    }
    catch (const Poco::Exception& e)
    {
        Weft::Core::Weft::log().error() << "[" << getName() << "] " << e.displayText();
        // Stops further passes from running the program; the next successful compile starts it
        // again from init.
        _compiled = false;
    }
}

} // namespace Hub
