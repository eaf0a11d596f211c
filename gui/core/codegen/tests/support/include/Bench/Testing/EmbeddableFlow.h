// A custom sensor flow "Fusion" of the real embeddable blocks (the test
// embeddable plug-in, with the code-generation metadata below), fed by a
// stream sensor "Acc" outside it and recorded by "Rec", so that one recorded
// input stream runs through the desktop flow and through the generated C.
//
// The metadata: the blocks' "embeddable", "data-ctype", size, operation and
// primitive keys as each block computes (arithmetic in float, comparisons
// giving bool), for the types used by the tests. The sensors' events are in
// the given format, without padding; sensor n (from 1) is "custom<n>" in
// generated code.
#pragma once

#include "Bench/Testing/CodegenProject.h"
#include "Bench/Testing/GeneratedC.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Bench
{

class EmbeddableGroupElement;
class FilterElement;
class FilterPluginElement;

namespace Testing
{

// One event's values, the input it comes to (0 the first), and what the
// flow answered to each event (nothing when it did not notify).
using Values = std::vector<double>;
struct Event
{
    int input;
    Values values;
};
using Answers = std::vector<std::optional<Values>>;

// Where Fusion's blocks come from: the test embeddable plug-in with the
// metadata above, or the embeddable plug-ins the application ships, with the
// help documents beside them.
enum class Blocks
{
    Test,
    Shipped
};

// The file stems of the embeddable block plug-ins the application ships.
const std::vector<std::string>& shippedEmbeddablePlugins();

class EmbeddableFlow
{
public:
    // sensorFormat: of the input events ("s16@3"); outputFormat: Fusion's.
    // group: the custom sensor flow's name, which names its C functions.
    EmbeddableFlow(const std::string& sensorFormat, const std::string& outputFormat,
                   Blocks blocks = Blocks::Test, const QString& group = "Fusion");

    // A block of type type in Fusion ("BlockAdd"), from the first of the
    // flow's block plug-ins that has it.
    FilterElement* add(const QString& name, const QString& type);
    // The block plug-ins Fusion's blocks come from.
    const std::vector<FilterPluginElement*>& blockPlugins() const { return _blocks; }
    static void link(FilterElement* from, const char* out, FilterElement* to, const char* in);
    // Fusion's output, exporting from's pin, recorded outside.
    void output(FilterElement* from, const char* out);

    // A second input, fed by a sensor of its own: a BlockIdentity "In2".
    FilterElement* secondInput();

    // The events, one per pass of the desktop flow.
    Answers runDesktop(const std::vector<Event>& events);
    // Generates Fusion's files into a temporary folder and returns the text
    // of its include file; a failure's message when it cannot.
    std::string generate();
    // The generated flow fed with the events, with its notifications as
    // "notify <event> <length>: <bytes>" lines.
    ProcessResult runOnHost(const std::vector<Event>& events) const;
    ProcessResult runOnCortexM(const CortexMBoard& board, const std::vector<Event>& events) const;
    // The generated flow and the harness body feeding it the events, to run
    // among others (runAllOnHost).
    FlowRun run(const std::vector<Event>& events) const;
    // The answers in the notifications of a run's output.
    Answers decode(const std::string& output) const;

    CodegenProject project;
    EmbeddableGroupElement* fusion;
    // Fusion's first input, fed by a sensor: a BlockIdentity "In" whose
    // "data" output the blocks take the events from.
    FilterElement* in;

private:
    std::string body(const std::vector<Event>& events) const;
    // A sensor outside Fusion and the BlockIdentity inside that takes its events.
    FilterElement* addInput(const QString& name, int id);

    std::vector<FilterPluginElement*> _blocks;
    std::vector<FilterElement*> _sensors;
    FilterElement* _recorder;
    std::string _sensorFormat;
    std::string _outputFormat;
    std::string _generated;
};

// The answers in the notifications a generated flow with that output format
// printed.
Answers decodeNotifications(const std::string& outputFormat, const std::string& output);

// Whether a desktop answer and a generated one agree for the output format:
// integers exactly as the generated code truncates, fixed-point within one
// step of the truncated value, floats within 1e-5 relative; the first
// difference when they do not.
::testing::AssertionResult agree(const std::string& outputFormat, const Answers& desktop,
                                 const Answers& generated);

} // namespace Testing
} // namespace Bench
