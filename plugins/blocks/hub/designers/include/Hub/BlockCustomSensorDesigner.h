// The designer of a custom virtual sensor: the user's C ("ImplCode")
// subscribes to the sensors linked to its "sensorHandle#i" inputs, receives
// their events and sends events of its own, which leave on "sensorHandle"
// and, decoded by "Format", on "data". On the desktop the code is compiled
// in memory and run by the C code engine; it runs only once the project is
// trusted.
//
// Locking: _mutex guards _busy and the whole pass, and the rebuild of the
// dependency pins. The change callbacks that compile run under the disabler
// lock their setter takes on the flow, so never during a pass. Host
// functions (notify, dbg_trace) run on the thread of the call into user
// code, the flow's worker, while the pass waits for the call.
#pragma once

#include "Hub/BlockDesignerBase.h"
#include "Hub/CScriptEngine.h"
#include "Hub/PinTypes.h"
#include "Hub/SensorIdProperty.h"
#include "Util/DataFormat.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <Poco/Mutex.h>

#include <memory>
#include <vector>

namespace Hub
{

class BlockCustomSensorDesigner : public BlockDesignerBase
{
public:
    WEFT_BLOCK_TYPE(BlockCustomSensorDesigner)

    explicit BlockCustomSensorDesigner(const std::string& name);
    ~BlockCustomSensorDesigner() override;

    void processData() override;

    using BlockDesignerBase::getOutputPin;
    Weft::Core::AbstractOutputPin& getOutputPin() override { return _sensorHandle; }
    const Weft::Core::ValueProperty<bool>& getEnabledProperty() const override { return _enabled; }
    const Weft::Core::ScriptProperty& getImplCodeProperty() const override { return _implCode; }
    const SensorIdProperty& getSensorIdProperty() const override { return _sensorId; }
    std::uint32_t getSensorId() const override { return _sensorId.getSensorId(); }

    // Sends one event of the user's code (the host function notify).
    void notify(std::uint32_t ticks, const void* data, std::uint16_t size);

private:
    void onSensorIdChanged();
    void onFormatChanged();
    void rebuildDependencies();
    // Compiles when the project is trusted, else on the first trusted pass.
    void recompile();
    void compile();
    void compileOnce(const std::string& sdk, const std::string& code);
    void call(const std::string& name, CScriptEngine::FunctionCaller& caller);
    // The steps of a pass that may wait: trust and the SDK path. False when
    // the pass ends there.
    bool prepare();
    void run();

    Weft::Core::OutputPin<BlockSensorEvent> _sensorHandle;
    Weft::Core::OutputPin<CvxMatrixXd> _data;
    SensorIdProperty _sensorId;
    Weft::Core::RangeProperty<int> _sensorDependencies;
    Weft::Core::ScriptProperty _implCode;
    Weft::Core::ValueProperty<std::string> _format;
    Weft::Core::ValueProperty<bool> _enabled;
    Weft::Core::CommandProperty _reset;

    CScriptEngine _engine;
    std::string _sdkPath;
    bool _compiled = false;
    bool _initPending = true;
    bool _subscribed = false;
    bool _compilePending = false;
    bool _waitingForTrust = false;
    bool _sdkMissing = false;
    Util::DataFormat _parsedFormat;
    Poco::FastMutex _mutex;
    bool _busy = false;
    std::vector<std::shared_ptr<Weft::Core::InputPin<BlockSensorEvent>>> _dependencies;
};

} // namespace Hub
