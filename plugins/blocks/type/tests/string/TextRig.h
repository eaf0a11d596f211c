// One block of a string plug-in in the harness's flow, driven pass by pass on
// the test's thread. The harness links its text and matrix pins (feedText,
// textOutput, feed, output); sources and sinks of the test's own serve the
// pins of other types (matrix-string pairs) and blocks made outside the harness.
#pragma once

#include "TestBlocks.h"

#include "BlockTest/BlockHarness.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/PropertyBag.h"

#include <Poco/Timestamp.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace TextBlocksTest
{

using FlowBlocksTest::Sink;
using FlowBlocksTest::Source;

struct PluginId
{
    const char* file; // the library, without its suffix
    const char* name; // the plug-in name its factories carry
    const char* version;
};

inline const PluginId Internal{"WeftPluginTypeStringInternal-1.2.0", "TypeStringInternal", "1.2.0"};
inline const PluginId Public{"WeftPluginTypeString-1.2.0", "TypeString", "1.2.0"};

// Bytes written as numbers, for texts with bytes that are not letters.
inline std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// The engine clock, which stamps values sent "now": seconds since 1582.
inline double engineNow()
{
    return static_cast<double>(Poco::Timestamp().utcTime()) * 1e-7;
}

// The cases of a committed table written by make_text_tables.py: the
// blank-separated fields of each line that is not a comment.
inline std::vector<std::vector<std::string>> readCaseTable(const std::string& path)
{
    std::ifstream table(path);
    EXPECT_TRUE(table) << "missing " << path;
    std::vector<std::vector<std::string>> cases;
    std::string line;
    while (std::getline(table, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        cases.emplace_back();
        for (std::string field; fields >> field;)
            cases.back().push_back(field);
    }
    EXPECT_FALSE(cases.empty()) << path;
    return cases;
}

class TextRig
{
public:
    explicit TextRig(const PluginId& plugin = Internal) : harness(plugin.file) {}
    ~TextRig()
    {
        for (const auto& injected : _injected)
            harness.getFlow().extractFilter(*injected);
    }

    BlockTest::TestedBlock& make(const std::string& type, const std::string& name = "block")
    {
        tested = &harness.create(type, name);
        block = &tested->filter();
        return *tested;
    }
    void set(const std::string& property, const std::string& text)
    {
        block->properties().get(property).deSerialize(text);
    }
    std::string get(const std::string& property) const
    {
        return block->properties().get(property).serialize();
    }
    void command(const std::string& property) { block->properties().get(property).set(); }

    // A source linked to the input, or a sink linked from the output, of block.
    template <class T> Source<T>& source(const std::string& input)
    {
        auto& made = add<Source<T>>("source" + block->getName() + input);
        made.out.addTarget(block->getInputPin(input));
        return made;
    }
    template <class T> Sink<T>& sink(const std::string& output)
    {
        auto& made = add<Sink<T>>("sink" + block->getName() + output);
        block->getOutputPin(output).addTarget(made.in);
        return made;
    }

    // The engine log lines since the rig was made.
    std::vector<std::string> logLines() const { return harness.logTexts(); }

private:
    template <class B> B& add(const std::string& name)
    {
        _injected.push_back(std::make_unique<B>(name));
        harness.getFlow().injectFilter(*_injected.back());
        return static_cast<B&>(*_injected.back());
    }

    std::vector<std::unique_ptr<Weft::Core::Filter>> _injected;

public:
    BlockTest::BlockHarness harness;
    Weft::Core::Filter* block = nullptr;
    // The block made by make(), with the harness's links.
    BlockTest::TestedBlock* tested = nullptr;
};

// The texts an output sent, without the passes in which it sent nothing.
inline std::vector<BlockTest::TextSample> sentTexts(const BlockTest::TestedBlock& block,
                                                    const std::string& output)
{
    std::vector<BlockTest::TextSample> sent;
    for (const BlockTest::TextOutput& pass : block.textOutputs(output))
        if (pass)
            sent.push_back(*pass);
    return sent;
}

// What a sink read in each pass of a run: its value, or nothing.
template <class T> struct PassRecord
{
    explicit PassRecord(const Sink<T>& sink) : _sink(sink) {}
    // The value read since the last call, if any (at most one expected).
    std::optional<typename Sink<T>::Sample> next()
    {
        const auto samples = _sink.samples();
        if (samples.size() == _seen)
            return std::nullopt;
        EXPECT_EQ(samples.size(), _seen + 1) << "more than one value in a pass";
        _seen = samples.size();
        return samples.back();
    }

private:
    const Sink<T>& _sink;
    std::size_t _seen = 0;
};

} // namespace TextBlocksTest
