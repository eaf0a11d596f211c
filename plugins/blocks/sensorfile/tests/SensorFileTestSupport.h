// What the sensor file block tests share: the plug-in, sources for the pins a
// block makes itself, and the content of a recording read back.
#pragma once

#include "BlockTest/BlockHarness.h"
#include "BlockTest/TestSource.h"

#include "Weft/Core/FlowManagerReader.h"
#include "Weft/Core/FlowManagerWriter.h"

#include "SensorFile/SensorFileConfig.h"
#include "SensorFile/SensorFileReader.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SensorFileTest
{

inline const char* const kPlugin = "WeftPluginSensorFile-2.5.0";

using Source = BlockTest::Source<CvxMatrixXd>;

// Sources in the harness's flow, linked to inputs of a block by pin name
// (again when the block made the pin anew); they leave the flow when the set
// goes.
class LinkedSources
{
public:
    explicit LinkedSources(BlockTest::BlockHarness& harness) : _harness(harness) {}
    ~LinkedSources()
    {
        for (auto& [pin, source] : _sources)
            _harness.getFlow().extractFilter(*source);
    }

    Source& link(BlockTest::TestedBlock& block, const std::string& pin)
    {
        auto& source = _sources[block.getName() + "." + pin];
        if (!source)
        {
            source = std::make_unique<Source>("source " + block.getName() + "." + pin);
            _harness.getFlow().injectFilter(*source);
        }
        Weft::Core::AbstractInputPin& input = block.filter().getInputPin(pin);
        if (!input.isAttached())
            source->out.addTarget(input);
        return *source;
    }

private:
    BlockTest::BlockHarness& _harness;
    std::map<std::string, std::unique_ptr<Source>> _sources;
};

// A block of the plug-in in a new flow named "saved", for saveAndReload.
inline Weft::Core::Filter& blockToSave(BlockTest::BlockHarness& harness, const std::string& type,
                                       const std::string& block)
{
    return harness.getFlowManager().createFilterManager("saved").createFilter(
        block, type, "SensorFile", "2.5.0", Weft::Core::FactoryResolver::Exact);
}

// Saves the harness's flows to flowFile, drops the flow named flow and reads
// the file back; the block named block of that flow as it was restored.
inline const Weft::Core::Filter& saveAndReload(BlockTest::BlockHarness& harness,
                                               const std::string& flowFile, const std::string& flow,
                                               const std::string& block)
{
    Weft::Core::FlowManager& flows = harness.getFlowManager();
    Weft::Core::FlowManagerWriter(flows).write(flowFile);
    flows.destroyFilterManager(flow);
    Weft::Core::FlowManagerReader reader(flows);
    reader.read(flowFile);
    // The harness's own flow is still there; the saved one must read cleanly.
    for (const std::string& error : reader.getErrors())
        EXPECT_NE(error.find("'BlockTest' already exists"), std::string::npos) << error;
    return flows.getFilterManager(flow).getFilter(block);
}

// A recording read back with the library's reader.
struct Recording
{
    SensorFile::SensorFileConfig config;
    std::vector<double> values;

    // (name, type name) of every column.
    std::vector<std::pair<std::string, std::string>> columns() const
    {
        std::vector<std::pair<std::string, std::string>> result;
        for (unsigned i = 0; i < config.getColumnCount(); ++i)
            result.emplace_back(config.getColumn(i).getName(), config.getColumn(i).getTypeName());
        return result;
    }
};

inline Recording readRecording(const std::string& path, bool binary)
{
    SensorFile::SensorFileReader reader;
    reader.open(path, binary);
    Recording recording{reader.getConfig(), {}};
    double value = 0.0;
    while (reader.readDouble(value) && !reader.isEof())
        recording.values.push_back(value);
    return recording;
}

} // namespace SensorFileTest
