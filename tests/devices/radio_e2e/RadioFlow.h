// A flow as the application runs it: a flow manager with plug-in files
// loaded by path, one flow whose worker thread runs the blocks pass after
// pass, probes on the outputs under test and a block that counts passes.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace RadioEndToEnd
{

// A plug-in file, its component and version, and its block type (for the
// radio plug-ins, how the block takes a rate).
struct RadioPlugin
{
    const char* file;      // "WeftPluginTMBL2Internal-0.2.0"
    const char* component; // "TMBL2Internal"
    const char* type;      // "FilterTMBL2"
    const char* frequencyProperty;
    const char* version = "0.2.0";
    std::string frequencyText(int hz) const;
};

extern const RadioPlugin kTmbl2;
extern const RadioPlugin kTmbl4;
extern const RadioPlugin kTmbl3;
extern const RadioPlugin kTumblet3;

struct Sample
{
    double time;
    CvxMatrixXd value;
};

// An input pin of no block that keeps every value an output flushes to it,
// with its time; read from the test thread while the worker writes.
class PinProbe : public Weft::Core::InputPin<CvxMatrixXd>
{
public:
    PinProbe();
    void pushData(const Weft::Core::TimeStampedData<CvxMatrixXd>& value) override;
    std::vector<Sample> samples() const;
    std::size_t count() const;
    void clear();

private:
    mutable std::mutex _mutex; // guards _samples
    std::vector<Sample> _samples;
};

// Counts the passes of its flow, to show that the flow goes on.
class PassCounter : public Weft::Core::Filter
{
public:
    explicit PassCounter(const std::string& name) : Filter(name, true) {}
    static const char* getTypeName() { return "PassCounter"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override { ++passes; }

    std::atomic<long> passes{0};
};

class RadioFlow
{
public:
    RadioFlow();
    // Stops the worker and unlinks the probes before the blocks go.
    ~RadioFlow();
    RadioFlow(const RadioFlow&) = delete;
    RadioFlow& operator=(const RadioFlow&) = delete;

    // A block of the plug-in file, which is loaded by path on first use.
    Weft::Core::Filter& addBlock(const RadioPlugin& plugin, const std::string& name);
    // A block of another plug-in file: the sink of Raw3DSensor records.
    Weft::Core::Filter& addRawSensorSink(const std::string& name);
    // A probe on the block's output, or an input of the sink linked to it.
    PinProbe& probe(Weft::Core::Filter& block, const std::string& output);
    void link(Weft::Core::Filter& from, const std::string& output, Weft::Core::Filter& to,
              const std::string& input);

    // Properties as the setting thread changes them while the worker runs.
    static void set(Weft::Core::Filter& block, const std::string& property,
                    const std::string& text);
    static std::string get(const Weft::Core::Filter& block, const std::string& property);
    // Runs a command property; Poco::InvalidArgumentException for another kind.
    static void command(Weft::Core::Filter& block, const std::string& property);

    void start() { _flow->start(); }
    void stop() { _flow->stop(); }
    bool isStarted() const { return _flow->isStarted(); }
    long passes() const { return _counter->passes; }

private:
    std::unique_ptr<Weft::Core::FlowManager> _flowManager;
    Weft::Core::FilterManager* _flow;
    std::unique_ptr<PassCounter> _counter;
    std::set<std::string> _loaded;
    std::vector<std::pair<Weft::Core::AbstractOutputPin*, std::unique_ptr<PinProbe>>> _probes;
};

} // namespace RadioEndToEnd
