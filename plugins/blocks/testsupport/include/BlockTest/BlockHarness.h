// Runs the blocks of one real block plug-in in a test, pass by pass, the way a
// flow runs them. The harness makes a fresh flow manager with the engine log
// captured, loads the plug-in library through the real plug-in manager, and
// creates blocks by type name in one flow that is never started: every pass
// is one processOne on the test's thread.
//
// Each matrix input of a block is linked from a feeder block of the same
// flow, so the block reads the feeder's own value through the single-value
// pointer buffer, as it reads an upstream block's value in a real flow. A fed
// value is sent at the start of the next pass; the feeder overwrites its held
// value in place at each send, so a block that keeps a pointer to an input
// value across passes computes with the newer value. Each matrix output is
// linked to a recorder that keeps, per pass, the value and time flushed, or
// nothing. After every pass the harness fails the test when the block wrote
// into an input value or changed an output value in a pass that did not
// flush it (a consumer may hold a pointer to it).
//
//   BlockTest::BlockHarness harness("WeftPluginArrayMath-1.2.4");
//   BlockTest::TestedBlock& block = harness.create("FilterCWiseAbs");
//   block.feed("arrayIn", BlockTest::matrix(1, 2, {-1.5, 2}), 5.0);
//   harness.pass();
//   const CvxMatrixXd expected = BlockTest::matrix(1, 2, {1.5, 2});
//   EXPECT_TRUE(BlockTest::isOutput(block.output("arrayOut"), expected, 5.0));
//   harness.pass();
//   EXPECT_TRUE(BlockTest::isNoOutput(block.output("arrayOut")));
//
// Text pins (std::string) get theirs the same way, through feedText,
// textOutput and textOutputs. Pins of other types stay unlinked. One harness
// at a time: its flow manager is the process's instance.
#pragma once

#include "BlockTest/MatrixCompare.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PluginManager.h"
#include "Weft/Core/PluginMetaData.h"
#include "WeftTest/ExpectFailure.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace WeftTest
{
class LogCapture;
struct LogLine;
} // namespace WeftTest

namespace BlockTest
{

// What an output flushed in one pass.
struct Sample
{
    double time;
    CvxMatrixXd value;
};
// Nothing when the output was not flushed in that pass.
using PassOutput = std::optional<Sample>;

// What a text output flushed in one pass.
struct TextSample
{
    double time;
    std::string value;
};
using TextOutput = std::optional<TextSample>;

template <class T> class Feeder;
template <class T> class Recorder;

// The feeders and recorders of the pins of one type.
template <class T> struct PinLinks
{
    PinLinks();
    ~PinLinks();
    std::map<std::string, std::unique_ptr<Feeder<T>>> feeders;
    std::map<std::string, std::unique_ptr<Recorder<T>>> recorders;
};

// A block of the plug-in under test, with its feeders and recorders.
class TestedBlock
{
public:
    ~TestedBlock();
    TestedBlock(const TestedBlock&) = delete;
    TestedBlock& operator=(const TestedBlock&) = delete;

    Weft::Core::Filter& filter() const { return *_filter; }
    const std::string& getName() const { return _name; }

    // A property by name, in the text form flow files store; the property's
    // own exceptions reach the caller.
    void set(const std::string& property, const std::string& text);
    std::string get(const std::string& property) const;
    // Runs a command property.
    void command(const std::string& property);

    // Queues a value that the input's feeder sends at the start of the next
    // pass; several values are sent in the order fed.
    void feed(const std::string& input, const CvxMatrixXd& value, double time);
    void feedText(const std::string& input, const std::string& text, double time);
    // Removes the link of an input from its feeder, or of an output to its recorder.
    void unlink(const std::string& pin);

    // What the output flushed in the last pass.
    const PassOutput& output(const std::string& pin) const;
    // What it flushed in every pass since the block was created.
    const std::vector<PassOutput>& outputs(const std::string& pin) const;
    // The same for a text output.
    const TextOutput& textOutput(const std::string& pin) const;
    const std::vector<TextOutput>& textOutputs(const std::string& pin) const;
    // The value the output holds now, flushed or not.
    const CvxMatrixXd& heldValue(const std::string& pin) const;
    // Links the pins that have no feeder or recorder linked: those the block
    // made since it was created (blocks whose pins follow a property).
    void linkNewPins();

private:
    friend class BlockHarness;
    TestedBlock(Weft::Core::FilterManager& flow, Weft::Core::Filter& filter);

    template <class T> void link(PinLinks<T>& links);
    // Records the pass and fails the test on a write into an input or an
    // unflushed change of an output.
    void afterPass();
    // Takes the feeders and recorders out of the flow.
    void extract();

    Weft::Core::FilterManager& _flow;
    Weft::Core::Filter* _filter;
    std::string _name;
    PinLinks<CvxMatrixXd> _matrices;
    PinLinks<std::string> _texts;
};

class BlockHarness
{
public:
    // Loads <file><module suffix> from the test program's folder (the build
    // puts plug-ins there), for example "WeftPluginArrayMath-1.2.4"; a file
    // with a folder, such as testPluginFile(...), from that folder.
    explicit BlockHarness(const std::string& pluginFile);
    // Installs a plug-in object of the test program itself, so that its
    // blocks share the program's process-wide state (device fakes, simulated
    // time) instead of a loaded library's own copy.
    explicit BlockHarness(std::unique_ptr<Weft::Core::Plugin> plugin);
    ~BlockHarness();
    BlockHarness(const BlockHarness&) = delete;
    BlockHarness& operator=(const BlockHarness&) = delete;

    // A block of the plug-in's type in the test flow, every matrix pin linked.
    // Poco::ExistsException for a name taken, the factory's
    // Poco::NotFoundException for a type the plug-in does not make.
    TestedBlock& create(const std::string& type, const std::string& name = "block");
    // Destroys the block with its feeders and recorders.
    void destroy(TestedBlock& block);

    // One pass of the flow, then the checks. An exception from a block's
    // pass reaches the caller.
    void pass();
    void passes(int count);

    const std::string& getPluginPath() const { return _pluginPath; }
    // The plug-in the library installed (its first, if several).
    const Weft::Core::PluginManager::ComponentIndex& getPlugin() const { return _plugin; }
    const Weft::Core::PluginMetaData& getMetaData() const;
    Weft::Core::FlowManager& getFlowManager() const { return *_flowManager; }
    Weft::Core::FilterManager& getFlow() const { return *_flow; }
    // The engine log lines since the harness was made.
    std::vector<std::string> logTexts() const;
    // The same with their levels.
    std::vector<WeftTest::LogLine> logLines() const;

private:
    std::unique_ptr<WeftTest::LogCapture> _log;
    // Outlives the flow manager, which uninstalls it.
    std::unique_ptr<Weft::Core::Plugin> _ownPlugin;
    std::unique_ptr<Weft::Core::FlowManager> _flowManager;
    Weft::Core::FilterManager* _flow = nullptr;
    std::string _pluginPath;
    Weft::Core::PluginManager::ComponentIndex _plugin;
    std::vector<std::unique_ptr<TestedBlock>> _blocks;
};

// The pass flushed expected with the time stamp time.
::testing::AssertionResult isOutput(const PassOutput& output, const CvxMatrixXd& expected,
                                    double time, const Match& match = {});
// The pass flushed nothing.
::testing::AssertionResult isNoOutput(const PassOutput& output);

// The folder of the running test program, with a trailing "/".
std::string executableDir();

// A plug-in built only for tests, in the build's folder of test libraries
// (the application never sees them): its folder and file, without suffix.
std::string testPluginFile(const std::string& file);

// The library path of a plug-in file as the harness and PluginLibrary take it.
std::string pluginLibraryPath(const std::string& file);

// expectFailure(call, kind, text): call must raise a Poco exception named
// kind (its name(), such as "Not found") with exactly text as its message.
using WeftTest::expectFailure;

} // namespace BlockTest
