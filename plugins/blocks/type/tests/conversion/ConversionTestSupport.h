// Helpers of the conversion block tests: bytes as hexadecimal text, and one
// value sent through a fresh block between a source and a sink of the test's
// own (for text and record pins, which the harness does not feed).
#pragma once

#include "TestBlocks.h"

#include "BlockTest/BlockHarness.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/PropertyBag.h"

#include <string>
#include <utility>
#include <vector>

namespace ConversionTest
{

using FlowBlocksTest::Sink;
using FlowBlocksTest::Source;

inline std::string fromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline std::string toHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes)
    {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

// A plug-in file and the name and version its blocks are created under.
struct PluginId
{
    std::string file;
    std::string name;
    std::string version;
};

const PluginId conversionInternal{"WeftPluginTypeConversionInternal-1.1.1",
                                  "TypeConversionInternal", "1.1.1"};
const PluginId conversion{"WeftPluginTypeConversion-1.1.1", "TypeConversion", "1.1.1"};
const PluginId sensorData{"WeftPluginTypeSensorData-0.0.5", "TypeSensorData", "0.0.5"};

using Settings = std::vector<std::pair<std::string, std::string>>;

// One value through a fresh block of the type, set as given: what its output
// sent in two passes.
template <class In, class Out>
std::vector<typename Sink<Out>::Sample>
runOnce(const PluginId& plugin, const std::string& type, const Settings& settings,
        const std::string& input, const std::string& output, const In& value, double time)
{
    BlockTest::BlockHarness local(plugin.file);
    Weft::Core::Filter& made = local.getFlow().createFilter("b", type, plugin.name, plugin.version,
                                                            Weft::Core::FactoryResolver::Exact);
    for (const auto& [property, text] : settings)
        made.properties().get(property).deSerialize(text);
    Source<In> in("in");
    Sink<Out> out("out");
    local.getFlow().injectFilter(in);
    local.getFlow().injectFilter(out);
    in.out.addTarget(made.getInputPin(input));
    made.getOutputPin(output).addTarget(out.in);
    in.queue(value, time);
    local.passes(2);
    local.getFlow().extractFilter(in);
    local.getFlow().extractFilter(out);
    return out.samples();
}

} // namespace ConversionTest
