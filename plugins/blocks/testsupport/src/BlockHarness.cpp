#include "BlockTest/BlockHarness.h"

#include "Util/System/DynamicLibrary.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/PinType.h"
#include "Weft/Core/PluginMetaData.h"
#include "WeftTest/LogCapture.h"

#include <Poco/Exception.h>

#include <deque>

namespace BlockTest
{

using Weft::Core::Filter;
using Weft::Core::FilterManager;
using MatrixOutput = Weft::Core::OutputPin<CvxMatrixXd>;

namespace
{

bool isMatrixPin(const Weft::Core::Pin& pin)
{
    return pin.getType() == Weft::Core::pinTypeName<CvxMatrixXd>();
}

} // namespace

// Sends the values fed for a pass, each written in place into its one held value.
class Feeder : public Filter
{
public:
    explicit Feeder(const std::string& name) : Filter(name, true), out("out", this) {}

    static const char* getTypeName() { return "BlockTestFeeder"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override
    {
        while (!queue.empty())
        {
            out.data() = queue.front().data;
            sent = queue.front().data;
            hasSent = true;
            out.flush(queue.front().time);
            queue.pop_front();
        }
    }

    MatrixOutput out;
    std::deque<Weft::Core::TimeStampedData<CvxMatrixXd>> queue;
    // What the last send held, to see a block write into it.
    CvxMatrixXd sent;
    bool hasSent = false;
};

// Keeps what an output flushed in each pass.
class Recorder : public Filter
{
public:
    Recorder(const std::string& name, Weft::Core::AbstractOutputPin& source)
        : Filter(name, true), in("in", this), source(static_cast<MatrixOutput&>(source)),
          snapshot(this->source.data())
    {
    }

    static const char* getTypeName() { return "BlockTestRecorder"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override
    {
        if (!in.updateData())
            return;
        const double time = in.getWhen();
        current = Sample{time, in.data(true)};
    }

    Weft::Core::InputPin<CvxMatrixXd> in;
    // The block's output, checked between passes.
    MatrixOutput& source;
    CvxMatrixXd snapshot;
    PassOutput current;
    std::vector<PassOutput> history;
};

TestedBlock::TestedBlock(FilterManager& flow, Filter& filter)
    : _flow(flow), _filter(&filter), _name(filter.getName())
{
    for (const auto& entry : filter.getInputPins())
    {
        if (!isMatrixPin(*entry.second))
            continue;
        auto feeder = std::make_unique<Feeder>("feed." + _name + "." + entry.first);
        _flow.injectFilter(*feeder);
        feeder->out.addTarget(*entry.second);
        _feeders[entry.first] = std::move(feeder);
    }
    for (const auto& entry : filter.getOutputPins())
    {
        if (!isMatrixPin(*entry.second))
            continue;
        auto recorder =
            std::make_unique<Recorder>("record." + _name + "." + entry.first, *entry.second);
        _flow.injectFilter(*recorder);
        entry.second->addTarget(recorder->in);
        _recorders[entry.first] = std::move(recorder);
    }
}

TestedBlock::~TestedBlock() = default;

void TestedBlock::extract()
{
    for (auto& entry : _feeders)
        _flow.extractFilter(*entry.second);
    for (auto& entry : _recorders)
        _flow.extractFilter(*entry.second);
}

void TestedBlock::set(const std::string& property, const std::string& text)
{
    _filter->getProperty(property).deSerialize(text);
}

std::string TestedBlock::get(const std::string& property) const
{
    return _filter->getProperty(property).serialize();
}

void TestedBlock::command(const std::string& property)
{
    const auto* command =
        dynamic_cast<const Weft::Core::CommandProperty*>(&_filter->getProperty(property));
    if (!command)
        throw Poco::InvalidArgumentException("'" + property + "' of " + _name +
                                             " is not a command");
    command->execute();
}

Feeder& TestedBlock::feeder(const std::string& input) const
{
    auto it = _feeders.find(input);
    if (it == _feeders.end())
        throw Poco::NotFoundException(_name + " has no matrix input '" + input + "'");
    return *it->second;
}

Recorder& TestedBlock::recorder(const std::string& output) const
{
    auto it = _recorders.find(output);
    if (it == _recorders.end())
        throw Poco::NotFoundException(_name + " has no matrix output '" + output + "'");
    return *it->second;
}

void TestedBlock::feed(const std::string& input, const CvxMatrixXd& value, double time)
{
    Feeder& target = feeder(input);
    if (!target.out.isAttached())
        throw Poco::IllegalStateException(_name + "'s input '" + input + "' is unlinked");
    target.queue.push_back({value, time});
}

void TestedBlock::unlink(const std::string& pin)
{
    if (_feeders.count(pin))
        feeder(pin).out.detach();
    else
        recorder(pin).in.detach();
}

const PassOutput& TestedBlock::output(const std::string& pin) const
{
    static const PassOutput none;
    const std::vector<PassOutput>& history = recorder(pin).history;
    return history.empty() ? none : history.back();
}

const std::vector<PassOutput>& TestedBlock::outputs(const std::string& pin) const
{
    return recorder(pin).history;
}

const CvxMatrixXd& TestedBlock::heldValue(const std::string& pin) const
{
    return recorder(pin).source.data();
}

void TestedBlock::afterPass()
{
    for (auto& entry : _feeders)
    {
        Feeder& feeder = *entry.second;
        if (feeder.hasSent && !sameBits(feeder.out.data(), feeder.sent))
        {
            ADD_FAILURE() << "block " << _name << " wrote into its input '" << entry.first << "'";
            feeder.sent = feeder.out.data();
        }
    }
    for (auto& entry : _recorders)
    {
        Recorder& recorder = *entry.second;
        const bool flushed = recorder.current.has_value();
        recorder.history.push_back(std::move(recorder.current));
        recorder.current.reset();
        if (!flushed && recorder.in.isAttached() &&
            !sameBits(recorder.source.data(), recorder.snapshot))
            ADD_FAILURE() << "block " << _name << " changed its output '" << entry.first
                          << "' in a pass that did not flush it";
        // A block may delete an output it had (fewer numbered pins): its
        // recorder is then detached and the source is gone.
        if (recorder.in.isAttached())
            recorder.snapshot = recorder.source.data();
    }
}

BlockHarness::BlockHarness(const std::string& pluginFile)
    : _log(std::make_unique<WeftTest::LogCapture>()),
      _flowManager(std::make_unique<Weft::Core::FlowManager>()),
      _pluginPath(pluginLibraryPath(pluginFile))
{
    Weft::Core::PluginManager& plugins = _flowManager->getPluginManager();
    plugins.loadPlugin(_pluginPath);
    std::vector<Weft::Core::PluginManager::ComponentIndex> installed;
    plugins.enumerateDynamicPlugins(_pluginPath, installed);
    if (installed.empty())
        throw Poco::NotFoundException(_pluginPath + " installed no plug-in");
    _plugin = installed.front();
    _flow = &_flowManager->createFilterManager("BlockTest");
}

BlockHarness::~BlockHarness()
{
    for (auto& block : _blocks)
        block->extract();
    _blocks.clear();
    // Destroys the blocks, then unloads the plug-in.
    _flowManager.reset();
}

TestedBlock& BlockHarness::create(const std::string& type, const std::string& name)
{
    Filter& filter = _flow->createFilter(name, type, _plugin.name, _plugin.version.toString(),
                                         Weft::Core::FactoryResolver::Exact);
    _blocks.push_back(std::unique_ptr<TestedBlock>(new TestedBlock(*_flow, filter)));
    return *_blocks.back();
}

void BlockHarness::destroy(TestedBlock& block)
{
    for (auto it = _blocks.begin(); it != _blocks.end(); ++it)
    {
        if (it->get() != &block)
            continue;
        block.extract();
        _flow->destroyFilter(block.getName());
        _blocks.erase(it);
        return;
    }
    throw Poco::NotFoundException("no tested block " + block.getName());
}

void BlockHarness::pass()
{
    _flow->processOne();
    for (auto& block : _blocks)
        block->afterPass();
}

void BlockHarness::passes(int count)
{
    for (int i = 0; i < count; ++i)
        pass();
}

const Weft::Core::PluginMetaData& BlockHarness::getMetaData() const
{
    return _flowManager->getPluginManager().getPluginMetaData(_plugin);
}

std::vector<std::string> BlockHarness::logTexts() const
{
    return _log->texts();
}

std::string executableDir()
{
    const std::string folder = Util::System::getApplicationDirectory();
    if (folder.empty())
        throw Poco::SystemException("cannot read /proc/self/exe");
    return folder + "/";
}

std::string testPluginFile(const std::string& file)
{
    return std::string(TEST_PLUGIN_FOLDER) + "/" + file;
}

std::string pluginLibraryPath(const std::string& file)
{
    const std::string path = file.find('/') == std::string::npos ? executableDir() + file : file;
    return path + Util::System::getModuleSuffix();
}

::testing::AssertionResult isOutput(const PassOutput& output, const CvxMatrixXd& expected,
                                    double time, const Match& match)
{
    if (!output)
        return ::testing::AssertionFailure() << "nothing was flushed";
    ::testing::AssertionResult values = matricesMatch(expected, output->value, match);
    if (!values)
        return values;
    if (!(output->time == time))
        return ::testing::AssertionFailure()
               << "flushed with time " << output->time << ", expected " << time;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult isNoOutput(const PassOutput& output)
{
    if (output)
        return ::testing::AssertionFailure() << "flushed at time " << output->time << ":\n"
                                             << output->value;
    return ::testing::AssertionSuccess();
}

} // namespace BlockTest
