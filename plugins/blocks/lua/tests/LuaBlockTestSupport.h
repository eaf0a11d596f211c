// What the Lua block tests share: the plug-in file, sources and sinks for
// pins the harness does not link, and the log lines of one level.
#pragma once

#include "BlockTest/BlockHarness.h"
#include "BlockTest/TestSource.h"
#include "WeftTest/LogCapture.h"

#include "Weft/Core/FilterManager.h"
#include "Weft/Core/InputPin.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace LuaBlockTest
{

const std::string pluginFile = "WeftPluginLua-1.2.0";

// Keeps what its input received in each pass: the value and its time, or nothing.
template <class T> class Sink : public Weft::Core::Filter
{
public:
    struct Received
    {
        T value;
        double time;
    };

    explicit Sink(const std::string& name) : Filter(name, true), in("in", this) {}
    const char* getType() const override { return "TestSink"; }

    void processData() override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!in.updateData())
        {
            _passes.push_back(std::nullopt);
            return;
        }
        const double time = in.getWhen();
        _passes.push_back(Received{in.data(true), time});
    }

    std::vector<std::optional<Received>> passes()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _passes;
    }
    std::optional<Received> last()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _passes.empty() ? std::nullopt : _passes.back();
    }

    Weft::Core::InputPin<T> in;

private:
    std::mutex _mutex;
    std::vector<std::optional<Received>> _passes;
};

// Sources and sinks of the test's own, linked to pins of a block, taken out
// of the flow again when this goes.
template <class T> class ExtraPins
{
public:
    explicit ExtraPins(Weft::Core::FilterManager& flow) : _flow(flow) {}
    ~ExtraPins()
    {
        for (auto& source : _sources)
            _flow.extractFilter(*source);
        for (auto& sink : _sinks)
            _flow.extractFilter(*sink);
    }

    BlockTest::Source<T>& source(Weft::Core::Filter& block, const std::string& input)
    {
        _sources.push_back(std::make_unique<BlockTest::Source<T>>("source." + input));
        _flow.injectFilter(*_sources.back());
        _sources.back()->out.addTarget(block.getInputPin(input));
        return *_sources.back();
    }
    Sink<T>& sink(Weft::Core::Filter& block, const std::string& output)
    {
        _sinks.push_back(std::make_unique<Sink<T>>("sink." + output));
        _flow.injectFilter(*_sinks.back());
        block.getOutputPin(output).addTarget(_sinks.back()->in);
        return *_sinks.back();
    }

private:
    Weft::Core::FilterManager& _flow;
    std::vector<std::unique_ptr<BlockTest::Source<T>>> _sources;
    std::vector<std::unique_ptr<Sink<T>>> _sinks;
};

// The texts logged at priority, from line first on.
inline std::vector<std::string> linesAt(const BlockTest::BlockHarness& harness,
                                        Poco::Message::Priority priority, std::size_t first = 0)
{
    std::vector<std::string> texts;
    const std::vector<WeftTest::LogLine> lines = harness.logLines();
    for (std::size_t i = first; i < lines.size(); ++i)
        if (lines[i].priority == priority)
            texts.push_back(lines[i].text);
    return texts;
}

} // namespace LuaBlockTest
