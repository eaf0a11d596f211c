/*
 * Runs the blocks of one plug-in in a real flow, with a feeder filter linked to each matrix or
 * text input and a recorder filter to each matrix or text output. Fed values wait in the feeders
 * until pass() runs the flow once; afterPass() then moves what the recorders caught into their
 * histories and looks for writes the block should not have made. Feeders and recorders are found
 * by pin name in two PinLinks, one for matrices and one for texts, so most steps run once for
 * each. They belong to the TestedBlock but take part in the flow, so they must be extracted before
 * they are destroyed.
 */
#include "BlockTest/BlockHarness.h"

#include "Util/System/DynamicLibrary.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/PinType.h"
#include "Weft/Core/Plugin.h"
#include "Weft/Core/PluginMetaData.h"
#include "WeftTest/LogCapture.h"

#include <Poco/Exception.h>

#include <deque>

namespace BlockTest
{

using Weft::Core::Filter;
using Weft::Core::FilterManager;

namespace
{

template <class T> bool isPinOf(const Weft::Core::Pin& pin)
{
    // link() relies on this test: it picks the pins for which the static_cast in Recorder's
    // constructor is valid.
    return pin.getType() == Weft::Core::pinTypeName<T>();
}

bool sameValue(const CvxMatrixXd& a, const CvxMatrixXd& b)
{
    // Compared by bits, so an unchanged NaN is no change, while 0.0 turned into -0.0 is one.
    return sameBits(a, b);
}

bool sameValue(const std::string& a, const std::string& b)
{
    return a == b;
}

// The names the harness's messages give the pins of a type.
template <class T> const char* kindOf();
template <> const char* kindOf<CvxMatrixXd>()
{
    return "matrix";
}
template <> const char* kindOf<std::string>()
{
    return "text";
}

// What a recorder keeps of one pass.
template <class T> struct Recorded;
template <> struct Recorded<CvxMatrixXd>
{
    using Type = Sample;
};
template <> struct Recorded<std::string>
{
    using Type = TextSample;
};

} // namespace

// Sends the values fed for a pass, each written in place into its one held value.
template <class T> class Feeder : public Filter
{
public:
    explicit Feeder(const std::string& name) : Filter(name, true), out("out", this) {}

    static const char* getTypeName() { return "BlockTestFeeder"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override
    {
        // Drains the whole queue in one pass: two values fed before a pass are both flushed in it,
        // in the order they were fed.
        while (!queue.empty())
        {
            out.data() = queue.front().data;
            // Copied before the flush, so that whatever a receiver writes into the held value
            // cannot reach the copy it is compared with.
            sent = queue.front().data;
            hasSent = true;
            out.flush(queue.front().time);
            queue.pop_front();
        }
    }

    Weft::Core::OutputPin<T> out;
    std::deque<Weft::Core::TimeStampedData<T>> queue;
    // What the last send held, to see a block write into it.
    T sent;
    bool hasSent = false;
};

// Keeps what an output flushed in each pass.
template <class T> class Recorder : public Filter
{
public:
    using Output = std::optional<typename Recorded<T>::Type>;

    // The caller must have checked that source is a pin of T, as the cast does not. The snapshot
    // starts as the value held at linking, so only later changes count.
    Recorder(const std::string& name, Weft::Core::AbstractOutputPin& source)
        : Filter(name, true), in("in", this),
          source(static_cast<Weft::Core::OutputPin<T>&>(source)), snapshot(this->source.data())
    {
    }

    static const char* getTypeName() { return "BlockTestRecorder"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override
    {
        // Without new data current stays empty, which checkPass() takes as "not flushed in this
        // pass".
        if (!in.updateData())
            return;
        const double time = in.getWhen();
        current = typename Recorded<T>::Type{time, in.data(true)};
    }

    Weft::Core::InputPin<T> in;
    // The block's output, checked between passes.
    Weft::Core::OutputPin<T>& source;
    // The output's value after the last checked pass. It must stay declared after source, because
    // its initializer reads through that reference.
    T snapshot;
    Output current;
    // One entry for each pass since the recorder was made, empty where nothing was flushed, so the
    // index is the pass number counted from 0.
    std::vector<Output> history;
};

// Defined here because Feeder and Recorder are complete types only from this file on; the
// instantiations below provide both members for the two pin types in use.
template <class T> PinLinks<T>::PinLinks() = default;
template <class T> PinLinks<T>::~PinLinks() = default;
template struct PinLinks<CvxMatrixXd>;
template struct PinLinks<std::string>;

namespace
{

template <class T>
Feeder<T>& feederOf(const PinLinks<T>& links, const std::string& block, const std::string& input)
{
    auto it = links.feeders.find(input);
    // The message names the kind as well, since a text input looked up among the matrices is also
    // missing here: "gain has no matrix input 'label'".
    if (it == links.feeders.end())
        throw Poco::NotFoundException(block + " has no " + kindOf<T>() + " input '" + input + "'");
    return *it->second;
}

template <class T>
Recorder<T>& recorderOf(const PinLinks<T>& links, const std::string& block,
                        const std::string& output)
{
    auto it = links.recorders.find(output);
    if (it == links.recorders.end())
        throw Poco::NotFoundException(block + " has no " + kindOf<T>() + " output '" + output +
                                      "'");
    return *it->second;
}

template <class T>
void feedInto(const PinLinks<T>& links, const std::string& block, const std::string& input,
              const T& value, double time)
{
    Feeder<T>& target = feederOf(links, block, input);
    // A feeder without a target would queue a value that no block can receive, so this fails at
    // the feed and not later as a puzzling empty output.
    if (!target.out.isAttached())
        throw Poco::IllegalStateException(block + "'s input '" + input + "' is unlinked");
    target.queue.push_back({value, time});
}

// Only takes the filters out of the flow; the objects live on in links, histories included.
template <class T> void extractFrom(PinLinks<T>& links, FilterManager& flow)
{
    for (auto& entry : links.feeders)
        flow.extractFilter(*entry.second);
    for (auto& entry : links.recorders)
        flow.extractFilter(*entry.second);
}

// Records the pass and fails the test on a write into an input or an
// unflushed change of an output.
template <class T> void checkPass(PinLinks<T>& links, const std::string& block)
{
    for (auto& entry : links.feeders)
    {
        Feeder<T>& feeder = *entry.second;
        // Before the first send there is nothing to compare: sent is still default-made and need
        // not equal what the pin holds.
        if (feeder.hasSent && !sameValue(feeder.out.data(), feeder.sent))
        {
            ADD_FAILURE() << "block " << block << " wrote into its input '" << entry.first << "'";
            // Takes over the altered value, so one write is reported once and not again after
            // every later pass.
            feeder.sent = feeder.out.data();
        }
    }
    for (auto& entry : links.recorders)
    {
        Recorder<T>& recorder = *entry.second;
        // Must be read before current is moved from and reset below.
        const bool flushed = recorder.current.has_value();
        recorder.history.push_back(std::move(recorder.current));
        // A moved-from optional still counts as holding a value. Without the reset, the next quiet
        // pass would look flushed and its check would be skipped.
        recorder.current.reset();
        if (!flushed && recorder.in.isAttached() &&
            !sameValue(recorder.source.data(), recorder.snapshot))
            ADD_FAILURE() << "block " << block << " changed its output '" << entry.first
                          << "' in a pass that did not flush it";
        // A block may delete an output it had (fewer numbered pins): its
        // recorder is then detached and the source is gone.
        if (recorder.in.isAttached())
            recorder.snapshot = recorder.source.data();
    }
}

} // namespace

// Links the pins the block has now. Pins that a later setting creates have no feeder or recorder
// until linkNewPins() is called.
TestedBlock::TestedBlock(FilterManager& flow, Filter& filter)
    : _flow(flow), _filter(&filter), _name(filter.getName())
{
    link(_matrices);
    link(_texts);
}

TestedBlock::~TestedBlock() = default;

// May be called repeatedly: pins whose feeder or recorder is still attached are left alone. One
// that was cut by unlink() counts as detached too, so it gets a new link here.
template <class T> void TestedBlock::link(PinLinks<T>& links)
{
    for (const auto& entry : _filter->getInputPins())
    {
        if (!isPinOf<T>(*entry.second))
            continue;
        // A pin deleted and made again gets a new feeder.
        const auto known = links.feeders.find(entry.first);
        if (known != links.feeders.end())
        {
            if (known->second->out.isAttached())
                continue;
            // Extracted first, because erasing destroys the filter and the flow must not be left
            // with a dead one. Values still queued in it are lost.
            _flow.extractFilter(*known->second);
            links.feeders.erase(known);
        }
        auto feeder = std::make_unique<Feeder<T>>("feed." + _name + "." + entry.first);
        _flow.injectFilter(*feeder);
        feeder->out.addTarget(*entry.second);
        links.feeders[entry.first] = std::move(feeder);
    }
    for (const auto& entry : _filter->getOutputPins())
    {
        if (!isPinOf<T>(*entry.second))
            continue;
        const auto known = links.recorders.find(entry.first);
        if (known != links.recorders.end())
        {
            if (known->second->in.isAttached())
                continue;
            _flow.extractFilter(*known->second);
            // The history goes with the old recorder; the new one counts its passes from here.
            links.recorders.erase(known);
        }
        auto recorder =
            std::make_unique<Recorder<T>>("record." + _name + "." + entry.first, *entry.second);
        _flow.injectFilter(*recorder);
        entry.second->addTarget(recorder->in);
        links.recorders[entry.first] = std::move(recorder);
    }
}

// To be called after a setting that adds pins and before they are fed or read; until then their
// names throw Poco::NotFoundException.
void TestedBlock::linkNewPins()
{
    link(_matrices);
    link(_texts);
}

// Must run while the flow still exists and before this object is destroyed, since the destructor
// does not extract anything itself.
void TestedBlock::extract()
{
    extractFrom(_matrices, _flow);
    extractFrom(_texts, _flow);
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
    // The pointer cast gives null for a property of another kind, which becomes an exception
    // naming the property and the block.
    if (!command)
        throw Poco::InvalidArgumentException("'" + property + "' of " + _name +
                                             " is not a command");
    command->execute();
}

void TestedBlock::feed(const std::string& input, const CvxMatrixXd& value, double time)
{
    feedInto(_matrices, _name, input, value, time);
}

void TestedBlock::feedText(const std::string& input, const std::string& text, double time)
{
    feedInto(_texts, _name, input, text, time);
}

void TestedBlock::unlink(const std::string& pin)
{
    // The first match wins: matrix input, text input, text output, matrix output. If an input and
    // an output share a name, the input is cut. An unknown name ends in the last lookup, which
    // throws.
    if (_matrices.feeders.count(pin))
        feederOf(_matrices, _name, pin).out.detach();
    else if (_texts.feeders.count(pin))
        feederOf(_texts, _name, pin).out.detach();
    else if (_texts.recorders.count(pin))
        recorderOf(_texts, _name, pin).in.detach();
    else
        recorderOf(_matrices, _name, pin).in.detach();
}

const PassOutput& TestedBlock::output(const std::string& pin) const
{
    // Stands in before the first pass, when the history has no entry to refer to. Otherwise the
    // reference points into the history, and the next pass may move its elements, so copy a result
    // that must outlast it.
    static const PassOutput none;
    const auto& history = recorderOf(_matrices, _name, pin).history;
    return history.empty() ? none : history.back();
}

const std::vector<PassOutput>& TestedBlock::outputs(const std::string& pin) const
{
    // This is the live history, not a copy: it grows by one entry with each further pass.
    return recorderOf(_matrices, _name, pin).history;
}

const TextOutput& TestedBlock::textOutput(const std::string& pin) const
{
    static const TextOutput none;
    const auto& history = recorderOf(_texts, _name, pin).history;
    return history.empty() ? none : history.back();
}

const std::vector<TextOutput>& TestedBlock::textOutputs(const std::string& pin) const
{
    return recorderOf(_texts, _name, pin).history;
}

const CvxMatrixXd& TestedBlock::heldValue(const std::string& pin) const
{
    // Reads the block's own pin, so it shows changes that were never flushed. The pin must still
    // exist, as the recorder holds only a reference to it.
    return recorderOf(_matrices, _name, pin).source.data();
}

void TestedBlock::afterPass()
{
    checkPass(_matrices, _name);
    checkPass(_texts, _name);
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
    // Checked before front(), which is undefined on an empty vector. If the library installed
    // several plug-ins, the first one listed is tested.
    if (installed.empty())
        throw Poco::NotFoundException(_pluginPath + " installed no plug-in");
    _plugin = installed.front();
    _flow = &_flowManager->createFilterManager("BlockTest");
}

BlockHarness::BlockHarness(std::unique_ptr<Weft::Core::Plugin> plugin)
    : _log(std::make_unique<WeftTest::LogCapture>()), _ownPlugin(std::move(plugin)),
      _flowManager(std::make_unique<Weft::Core::FlowManager>())
{
    // Must come before the plug-in is dereferenced below; a null pointer throws here.
    poco_check_ptr(_ownPlugin.get());
    // Installed by reference while the harness keeps ownership, so the plug-in has to outlive the
    // flow manager. The destructor ensures that by resetting the manager itself.
    _flowManager->getPluginManager().installPlugin(*_ownPlugin);
    _plugin =
        Weft::Core::PluginManager::ComponentIndex(_ownPlugin->getName(), _ownPlugin->getVersion());
    _flow = &_flowManager->createFilterManager("BlockTest");
}

BlockHarness::~BlockHarness()
{
    // Order matters: the feeders and recorders leave the flow, are then destroyed with their
    // blocks, and only then does the flow manager go, which the extraction still needs.
    for (auto& block : _blocks)
        block->extract();
    _blocks.clear();
    // Destroys the blocks, then unloads the plug-in.
    _flowManager.reset();
}

TestedBlock& BlockHarness::create(const std::string& type, const std::string& name)
{
    // Plug-in name, version and exact resolving pin the type to the plug-in under test.
    Filter& filter = _flow->createFilter(name, type, _plugin.name, _plugin.version.toString(),
                                         Weft::Core::FactoryResolver::Exact);
    _blocks.push_back(std::unique_ptr<TestedBlock>(new TestedBlock(*_flow, filter)));
    // The reference stays valid while more blocks are added, because the vector holds pointers; it
    // ends with destroy() or the harness.
    return *_blocks.back();
}

void BlockHarness::destroy(TestedBlock& block)
{
    for (auto it = _blocks.begin(); it != _blocks.end(); ++it)
    {
        // Found by address, so a block of another harness is not destroyed by mistake but ends in
        // the exception below.
        if (it->get() != &block)
            continue;
        block.extract();
        _flow->destroyFilter(block.getName());
        // Deletes the TestedBlock, so the caller's reference dangles from here on; its name had to
        // be read before.
        _blocks.erase(it);
        return;
    }
    throw Poco::NotFoundException("no tested block " + block.getName());
}

void BlockHarness::pass()
{
    // All blocks share this one run of the flow, and their results are recorded only after it has
    // finished.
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

std::vector<WeftTest::LogLine> BlockHarness::logLines() const
{
    return _log->lines();
}

std::string executableDir()
{
    const std::string folder = Util::System::getApplicationDirectory();
    if (folder.empty())
        throw Poco::SystemException("cannot read /proc/self/exe");
    // The closing slash lets callers append a file name directly.
    return folder + "/";
}

std::string testPluginFile(const std::string& file)
{
    return std::string(TEST_PLUGIN_FOLDER) + "/" + file;
}

std::string pluginLibraryPath(const std::string& file)
{
    // A bare name such as "Foo-1.0" is taken from the program's folder; "plugins/Foo-1.0" is used
    // as it stands. Both get the module suffix, so callers leave it out.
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
    // The time must be exactly equal, whatever the tolerance in match, and a NaN time never
    // passes.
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
