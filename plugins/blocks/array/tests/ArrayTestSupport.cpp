#include "ArrayTestSupport.h"
#include "QuillbenchVersion.h"

#include "Weft/Core/DefaultPlugin.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/PluginMetaData.h"

#include <algorithm>
#include <cfloat>

namespace ArrayTest
{

using namespace BlockTest;

Match exact()
{
    Match match;
    match.signOfZero = true;
    return match;
}

Match libm()
{
    Match match;
    match.tolerance = 4 * DBL_EPSILON;
    return match;
}

Match numeric()
{
    Match match;
    match.tolerance = 1e-12;
    return match;
}

CvxMatrixXd one(double value)
{
    return matrix(1, 1, {value});
}

namespace
{

std::vector<std::string> typesOf(const BlockHarness& harness)
{
    const auto& components = harness.getMetaData().getComponents();
    const auto found = components.find(Weft::Core::DefaultPlugin::sFilterFactoryKey);
    return found == components.end() ? std::vector<std::string>() : found->second;
}

std::string pathOf(const OracleFile& file)
{
    return std::string(ARRAY_ORACLE_DIR "/") + file.file;
}

void runCase(BlockHarness& harness, const OracleFile& file, const OracleCase& oracle)
{
    SCOPED_TRACE(oracle.where + " " + oracle.type + " " + oracle.name);
    ASSERT_EQ(file.inputs.size(), oracle.inputs.size());
    ASSERT_EQ(file.outputs.size(), oracle.outputs.size());
    const double time = 1.0;
    TestedBlock& block = harness.create(oracle.type, "oracle");
    for (const CaseProperty& property : file.properties)
        if (oracle.type == property.type)
            block.set(property.property, property.text);
    for (std::size_t i = 0; i < file.inputs.size(); ++i)
        if (oracle.inputs[i])
            block.feed(file.inputs[i], *oracle.inputs[i], time);
    harness.pass();
    for (std::size_t i = 0; i < file.outputs.size(); ++i)
    {
        const PassOutput& output = block.output(file.outputs[i]);
        if (!oracle.outputs[i])
            EXPECT_TRUE(isNoOutput(output)) << "output " << file.outputs[i];
        else if (file.time == TimeStamp::OfInput)
            EXPECT_TRUE(isOutput(output, *oracle.outputs[i], time, file.match))
                << "output " << file.outputs[i];
        else if (!output)
            ADD_FAILURE() << "nothing flushed on " << file.outputs[i];
        else
        {
            EXPECT_TRUE(matricesMatch(*oracle.outputs[i], output->value, file.match));
            // Seconds since 1582: far from the input's time.
            EXPECT_GT(output->time, 1e10) << "output " << file.outputs[i];
        }
    }
    harness.destroy(block);
}

} // namespace

std::size_t runOracleFiles(BlockHarness& harness, const std::vector<OracleFile>& files)
{
    const std::vector<std::string> types = typesOf(harness);
    std::size_t run = 0;
    for (const OracleFile& file : files)
        for (const OracleCase& oracle : readOracleTable(pathOf(file)))
            if (std::find(types.begin(), types.end(), oracle.type) != types.end())
            {
                runCase(harness, file, oracle);
                ++run;
            }
    return run;
}

std::size_t countOracleCases(const std::vector<OracleFile>& files)
{
    std::size_t count = 0;
    for (const OracleFile& file : files)
        count += readOracleTable(pathOf(file)).size();
    return count;
}

void checkRegistration(const std::string& pluginFile, const std::string& name,
                       const std::vector<std::string>& types)
{
    SCOPED_TRACE(pluginFile);
    BlockHarness harness(pluginFile);
    const Weft::Core::PluginMetaData& metaData = harness.getMetaData();
    EXPECT_EQ("1.2.4", metaData.getVersion());
    EXPECT_EQ(QB_WEFT_VERSION, metaData.getWeftVersion());
    EXPECT_EQ(name, metaData.getName());
    EXPECT_EQ("This is the plugin that wraps " + name + " elements.", metaData.getDescription());
    EXPECT_EQ(Weft::Core::PluginMetaData::sPlatform, metaData.getPlatform());
    EXPECT_EQ("Tue 06/27/2017", metaData.getBuildDate());
    EXPECT_EQ(types, typesOf(harness));
    for (const std::string& type : types)
    {
        TestedBlock& block = harness.create(type, "registered");
        EXPECT_EQ(type, block.filter().getType());
        harness.destroy(block);
    }
}

} // namespace ArrayTest
