// The designer base (directories, sources, the lookups over designers and
// sensor blocks) and the auxiliary sensor designer, in a flow with a test
// device block.
#include "Hub/AuxiliarySensorSample.h"
#include "Hub/BlockAuxiliarySensorDesigner.h"
#include "Hub/DesignerLookup.h"
#include "HubTest/DeviceFixture.h"

#include "TestSupport.h"
#include "WeftTest/ExpectFailure.h"

#include <Poco/Path.h>

#include <algorithm>
#include <set>

namespace
{

using HubTest::DeviceFixture;

class DesignerBlocksTest : public DeviceFixture
{
protected:
    BlockTest::TestedBlock& makeAuxiliary(const std::string& name = "A")
    {
        return harness->create("BlockAuxiliarySensorDesigner", name);
    }
    static Hub::BlockDesignerBase& designerOf(BlockTest::TestedBlock& block)
    {
        return dynamic_cast<Hub::BlockDesignerBase&>(block.filter());
    }
};

TEST_F(DesignerBlocksTest, DirectoriesMustExistAndBeFolders)
{
    TestSupport::TempDir folder;
    const std::string file = folder.write("file.h", "");
    const std::string existing = folder.file("");
    BlockTest::TestedBlock& block = makeAuxiliary();
    const struct
    {
        const char* property;
        const char* word;
    } properties[] = {{"IncludeDir", "include directory"}, {"SourceDir", "source directory"}};
    for (const auto& property : properties)
    {
        SCOPED_TRACE(property.property);
        block.set(property.property, existing);
        WeftTest::expectFailure([&] { block.set(property.property, "/x/none"); }, "Path not found",
                                std::string(property.word) + " \"/x/none\" does not exist");
        WeftTest::expectFailure([&] { block.set(property.property, file); }, "Path not found",
                                std::string(property.word) + " \"" + file +
                                    "\" is not a directory");
        EXPECT_EQ(existing, block.get(property.property));
        block.set(property.property, "");
        EXPECT_EQ("", block.get(property.property));
    }
}

TEST_F(DesignerBlocksTest, SourcesAreTheCFilesOfSourceDir)
{
    TestSupport::TempDir sources;
    for (const char* name : {"a.c", "b.h", "c.C", "d.cpp", "e.c.orig"})
        sources.write(name, "");
    TestSupport::TempDir headers;
    BlockTest::TestedBlock& block = makeAuxiliary();
    Hub::BlockDesignerBase& designer = designerOf(block);

    std::vector<std::string> directories{"kept"};
    std::vector<std::string> files{"kept"};
    designer.getIncludeDirectories(directories);
    designer.getSourceFiles(files);
    EXPECT_EQ(std::vector<std::string>{"kept"}, directories);
    EXPECT_EQ(std::vector<std::string>{"kept"}, files);

    block.set("SourceDir", sources.file(""));
    files.clear();
    designer.getSourceFiles(files);
    EXPECT_EQ(std::vector<std::string>{sources.file("a.c")}, files);

    // Relative and variable forms come out absolute and expanded.
    TestSupport::ScopedVariables variables({"DESIGNER_HEADERS"},
                                       {{"DESIGNER_HEADERS", headers.file("")}});
    block.set("IncludeDir", "${DESIGNER_HEADERS}");
    directories.clear();
    designer.getIncludeDirectories(directories);
    EXPECT_EQ((std::vector<std::string>{headers.file(""), sources.file("")}), directories);
    block.set("IncludeDir", ".");
    directories.clear();
    designer.getIncludeDirectories(directories);
    ASSERT_EQ(2u, directories.size());
    EXPECT_EQ(Poco::Path::current(), directories[0]);
}

TEST_F(DesignerBlocksTest, SensorIdsOfBlocks)
{
    makeDevice("T");
    makeSensor("S");
    makeAuxiliary("A").set("SensorID", "2");
    EXPECT_EQ(1u, Hub::getSensorIdOfBlock(harness->getFlow().getFilter("S")));
    EXPECT_EQ(51u, Hub::getSensorIdOfBlock(harness->getFlow().getFilter("A")));
    WeftTest::expectFailure([&] { Hub::getSensorIdOfBlock(harness->getFlow().getFilter("T")); },
                            "Invalid argument", "Cannot convert block 'T' to a sensor block");
}

TEST_F(DesignerBlocksTest, DesignersAreRecognisedByTypeName)
{
    Weft::Core::Filter& auxiliary = makeAuxiliary().filter();
    Weft::Core::Filter& sensor = makeSensor("S");
    EXPECT_EQ(&auxiliary, Hub::asAuxiliarySensorDesigner(auxiliary));
    EXPECT_EQ(nullptr, Hub::asCustomSensorDesigner(auxiliary));
    EXPECT_EQ(nullptr, Hub::asAuxiliarySensorDesigner(sensor));

    std::vector<Weft::Core::Filter*> dependencies{&sensor};
    Hub::collectDesignerDependencies(auxiliary, dependencies);
    EXPECT_EQ(std::vector<Weft::Core::Filter*>{&sensor}, dependencies);
}

TEST_F(DesignerBlocksTest, AttachedSensorBlocksOfADevice)
{
    HubTest::TestDeviceBlock& device = makeDevice();
    Hub::BlockSensor& accelerometer = makeSensor("S1");
    Hub::BlockSensor& gyroscope = makeSensor("S2", "BlockGyroscope");
    makeSensor("unlinked", "BlockMagnetometer");
    auto& auxiliary = dynamic_cast<Hub::BlockAuxiliarySensorDesigner&>(makeAuxiliary().filter());
    HubTest::link(device, accelerometer);
    HubTest::link(device, gyroscope);
    device.getDeviceHandlePin().addTarget(auxiliary.getInputPin());

    std::vector<Hub::BlockSensorBase*> sensors{&gyroscope};
    Hub::collectAttachedSensorBlocks(device, sensors);
    EXPECT_EQ((std::set<Hub::BlockSensorBase*>{&accelerometer, &gyroscope}),
              std::set<Hub::BlockSensorBase*>(sensors.begin(), sensors.end()));
    EXPECT_EQ(2u, sensors.size());

    // The auxiliary designer has no output: nothing hangs on it.
    Hub::collectAttachedSensorBlocks(auxiliary, sensors);
    EXPECT_TRUE(sensors.empty());
}

TEST_F(DesignerBlocksTest, AuxiliaryDesignerHoldsItsSourcesAndDoesNothing)
{
    BlockTest::TestedBlock& block = makeAuxiliary();
    Hub::BlockDesignerBase& designer = designerOf(block);
    EXPECT_EQ("1", block.get("Enabled"));
    EXPECT_TRUE(designer.getEnabledProperty().get());
    EXPECT_EQ("C", designer.getImplCodeProperty().getLanguage());
    EXPECT_EQ(Hub::getAuxiliarySensorSample(), block.get("ImplCode"));
    for (const char* function :
         {"int init(void)", "void subscribe_event(void)", "void unsubscribe_event(void)",
          "void period_event(uint32_t period)"})
        EXPECT_NE(std::string::npos, Hub::getAuxiliarySensorSample().find(function)) << function;
    EXPECT_EQ(&designer.getInputPin(), &designer.getInputPin("deviceHandle"));
    EXPECT_EQ("", designer.getOutputPin().getName());
    EXPECT_EQ(nullptr, designer.getOutputPin().getManager());

    for (const char* code : {"", "this is not C", "int init(void) { return 0; }"})
    {
        block.set("ImplCode", code);
        harness->passes(2);
    }
    EXPECT_TRUE(harness->logTexts().empty());

    const char* const names[] = {"CUSTOM_0", "CUSTOM_1", "CUSTOM_2", "CUSTOM_3"};
    for (unsigned index = 0; index < 4; ++index)
    {
        block.set("SensorID", std::to_string(index));
        EXPECT_EQ(names[index], designer.getSensorTypeName());
        EXPECT_EQ(49u + index, designer.getSensorId());
    }
}

} // namespace
