/*
 * Wraps a flow manager and one flow for the tests: it loads plug-in files, creates and links
 * blocks, and reaches their properties as text. Probes collect what the outputs push on the worker
 * thread, and a mutex lets the test thread read the samples meanwhile. The probes and the pass
 * counter belong to RadioFlow and not to the flow, so the destructor has to detach them in a fixed
 * order before the flow manager goes.
 */
#include "RadioFlow.h"

#include "BlockTest/BlockHarness.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/PluginManager.h"

#include <Poco/Exception.h>

namespace RadioEndToEnd
{

const RadioPlugin kTmbl2{"WeftPluginTMBL2Internal-0.2.0", "TMBL2Internal", "FilterTMBL2",
                         "Frequency"};
const RadioPlugin kTmbl4{"WeftPluginTMBL4Internal-0.2.0", "TMBL4Internal", "FilterTMBL4",
                         "Frequency"};
const RadioPlugin kTmbl3{"WeftPluginTMBL3Internal-0.2.0", "TMBL3Internal", "FilterTMBL3",
                         "Frequency"};
const RadioPlugin kTumblet3{"WeftPluginTumblet3-0.2.0", "Tumblet3", "FilterTumblet3", "frequency"};

// 100 Hz gives "2" for kTumblet3, as (100 - 50) / 25, and "100" for the others. The test is on the
// object's address, so a copy of kTumblet3 would give the plain rate.
std::string RadioPlugin::frequencyText(int hz) const
{
    // The public block's "frequency" holds the index of its rate: 50, 75, ... 200.
    return this == &kTumblet3 ? std::to_string((hz - 50) / 25) : std::to_string(hz);
}

// Pin is a virtual base, so this most derived class has to construct it itself.
PinProbe::PinProbe() : Pin("", nullptr), InputPin("", nullptr) {}

void PinProbe::pushData(const Weft::Core::TimeStampedData<CvxMatrixXd>& value)
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _samples.push_back({value.time, value.data});
    }
    // The base class runs after the lock is released, so its work never holds up a reader of the
    // samples.
    InputPin::pushData(value);
}

// Returns a copy made under the lock, which stays valid while the worker goes on appending.
std::vector<Sample> PinProbe::samples() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _samples;
}

std::size_t PinProbe::count() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _samples.size();
}

void PinProbe::clear()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _samples.clear();
}

namespace
{

Weft::Core::AbstractOutputPin& outputOf(Weft::Core::Filter& block, const std::string& name)
{
    const auto found = block.getOutputPins().findKey(name);
    if (found == block.getOutputPins().end())
        throw Poco::NotFoundException(block.getName() + " has no output " + name);
    return *found->second;
}

} // namespace

RadioFlow::RadioFlow()
    : _flowManager(std::make_unique<Weft::Core::FlowManager>()),
      _flow(&_flowManager->createFilterManager("radio")),
      _counter(std::make_unique<PassCounter>("passes"))
{
    // A pass without a frame to read costs nothing; keep the idle worker off the CPU.
    _flow->setMinPeriod(1);
    // The flow gets a reference only; _counter keeps the ownership, and the destructor takes the
    // block out again.
    _flow->injectFilter(*_counter);
}

RadioFlow::~RadioFlow()
{
    // The worker stops first, so that no pass pushes into a probe while it is being unlinked.
    _flow->stop();
    for (auto& probe : _probes)
        probe.first->removeTarget(*probe.second);
    _flow->extractFilter(*_counter);
    // Members are destroyed in reverse order, which would end the probes and the counter before
    // the manager. Resetting it here makes the blocks and their pins go first.
    _flowManager.reset();
}

Weft::Core::Filter& RadioFlow::addBlock(const RadioPlugin& plugin, const std::string& name)
{
    const std::string path = BlockTest::pluginLibraryPath(plugin.file);
    // insert() reports true for a new path only, so several blocks of one plug-in share a single
    // load.
    if (_loaded.insert(path).second)
        _flowManager->getPluginManager().loadPlugin(path);
    return _flow->createFilter(name, plugin.type, plugin.component, plugin.version,
                               Weft::Core::FactoryResolver::Exact);
}

Weft::Core::Filter& RadioFlow::addRawSensorSink(const std::string& name)
{
    const std::string path =
        BlockTest::pluginLibraryPath(BlockTest::testPluginFile("WeftPluginRawSensorSink-1.0.0"));
    if (_loaded.insert(path).second)
        _flowManager->getPluginManager().loadPlugin(path);
    return _flow->createFilter(name, "FilterRawSensorSink", "RawSensorSink", "1.0.0",
                               Weft::Core::FactoryResolver::Exact);
}

PinProbe& RadioFlow::probe(Weft::Core::Filter& block, const std::string& output)
{
    Weft::Core::AbstractOutputPin& pin = outputOf(block, output);
    auto probe = std::make_unique<PinProbe>();
    pin.addTarget(*probe);
    // The vector owns the probe through a pointer, so the reference returned stays valid when
    // later probes make the vector grow.
    _probes.emplace_back(&pin, std::move(probe));
    return *_probes.back().second;
}

void RadioFlow::link(Weft::Core::Filter& from, const std::string& output, Weft::Core::Filter& to,
                     const std::string& input)
{
    const auto found = to.getInputPins().findKey(input);
    if (found == to.getInputPins().end())
        throw Poco::NotFoundException(to.getName() + " has no input " + input);
    outputOf(from, output).addTarget(*found->second);
}

void RadioFlow::set(Weft::Core::Filter& block, const std::string& property, const std::string& text)
{
    block.getProperty(property).deSerialize(text);
}

std::string RadioFlow::get(const Weft::Core::Filter& block, const std::string& property)
{
    return block.getProperty(property).serialize();
}

void RadioFlow::command(Weft::Core::Filter& block, const std::string& property)
{
    // The cast of a pointer gives null for another kind of property, which becomes the exception
    // below instead of a std::bad_cast.
    const auto* command =
        dynamic_cast<const Weft::Core::CommandProperty*>(&block.getProperty(property));
    if (!command)
        throw Poco::InvalidArgumentException("'" + property + "' is not a command");
    command->execute();
}

} // namespace RadioEndToEnd
