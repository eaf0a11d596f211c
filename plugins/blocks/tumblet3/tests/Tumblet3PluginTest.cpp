// The plug-in file as the engine loads it, and its Raw3DSensor pins meeting
// those of another plug-in file.
#include "Tumblet3TestSupport.h"

#include "BlockTest/PluginCheck.h"
#include "DeviceIOTest/Bytes.h"
#include "Weft/Core/PinType.h"
#include "WeftTest/ExpectFailure.h"

using namespace Tumblet3Test;

namespace
{

const char* const kPlugin = "WeftPluginTumblet3-0.2.0";

// An unknown name throws with that name, so a test fails with a clear message and the end iterator
// is not dereferenced.
Weft::Core::AbstractOutputPin& outputOf(Weft::Core::Filter& filter, const std::string& name)
{
    const auto found = filter.getOutputPins().findKey(name);
    if (found == filter.getOutputPins().end())
        throw Poco::NotFoundException(name);
    return *found->second;
}

Weft::Core::AbstractInputPin& inputOf(Weft::Core::Filter& filter, const std::string& name)
{
    const auto found = filter.getInputPins().findKey(name);
    if (found == filter.getInputPins().end())
        throw Poco::NotFoundException(name);
    return *found->second;
}

// The sink block of the test plug-in, in the harness's flow.
Weft::Core::Filter& sink(BlockTest::BlockHarness& harness)
{
    // The plug-in has to be loaded before createFilter can find its block.
    const std::string path =
        BlockTest::pluginLibraryPath(BlockTest::testPluginFile("WeftPluginRawSensorSink-1.0.0"));
    harness.getFlowManager().getPluginManager().loadPlugin(path);
    return harness.getFlow().createFilter("sink", "FilterRawSensorSink", "RawSensorSink", "1.0.0",
                                          Weft::Core::FactoryResolver::Exact);
}

class Tumblet3PluginTest : public Tumblet3Fixture
{
};

} // namespace

TEST(Tumblet3PluginFileTest, LoadedByPathItRegistersThePublicBlock)
{
    BlockTest::BlockHarness harness(kPlugin);
    BlockTest::expectPluginDescription(harness,
                                       {"Tumblet3", "0.2.0", "Wed 08/24/2016", {"FilterTumblet3"}});
}

TEST(Tumblet3PluginFileTest, ASecondStartChangesNothing)
{
    BlockTest::expectEntryPoints(kPlugin);
}

// Pins of separately loaded plug-in files meet by type name: a "Raw3DSensor" output links to the
// sink, while the matrix output of the button is refused.
TEST(Tumblet3PluginFileTest, ItsRecordPinsLinkToThoseOfAnotherFileOnly)
{
    BlockTest::BlockHarness harness(kPlugin);
    BlockTest::TestedBlock& tested = harness.create("FilterTumblet3");
    // This alone creates the pod's outputs; no connection is needed to link them.
    tested.set("serial", "A00012");
    Weft::Core::Filter& reader = sink(harness);
    Weft::Core::AbstractInputPin& raw = inputOf(reader, "raw");
    EXPECT_EQ(outputOf(tested.filter(), "raw3g#0xA00012").getType(), raw.getType());
    EXPECT_EQ(raw.getType(), "Raw3DSensor");
    WeftTest::expectFailure([&] { outputOf(tested.filter(), "button#0xA00012").addTarget(raw); },
                            "Bad data format", "");
    outputOf(tested.filter(), "raw3g#0xA00012").addTarget(raw);
    EXPECT_TRUE(raw.isAttached());
}

TEST_F(Tumblet3PluginTest, ARecordCrossesIntoAnotherFileFieldByField)
{
    RadioFake::FakePod& pod = rig.addPod(kSerial, 3);
    const double offsets[] = {0.25, -1, 0.5};
    // The accelerometer's calibration block starts at 0xFA0C, with its three offsets from byte 88
    // on.
    for (int i = 0; i < 3; ++i)
        PodBlockTest::storeEepromDouble(pod, 0xFA0C + 88 + 8 * i, offsets[i]);
    pod.setSample(DeviceIOTest::fromHex("000100020003"));
    BlockTest::TestedBlock& tested = block({kSerial}, true, false, 100);
    Weft::Core::Filter& reader = sink(harness);
    outputOf(tested.filter(), pin("raw3a")).addTarget(inputOf(reader, "raw"));
    // The sink keeps no count of records to wait for. decodeFrame flushes raw3m right after raw3a,
    // so two magnetometer records show that accelerometer records were sent too.
    RawRecorder& mag = record(tested, pin("raw3m")); // sent in the same passes
    tested.set("transmission", "1");
    ASSERT_TRUE(passUntilRecords(mag, 2));
    const auto& out = static_cast<Weft::Core::OutputPin<CvxMatrixXd>&>(outputOf(reader, "fields"));
    // static_cast does not check the type, so the type name is compared before the data is read.
    ASSERT_EQ(out.getType(), Weft::Core::pinTypeName<CvxMatrixXd>());
    const CvxMatrixXd& row = out.data();
    ASSERT_EQ(row.cols(), 18);
    // In order: the three values, the period of 10000 microseconds at 100 Hz, no lost samples,
    // noise 3, and the three offsets. The first nine of the 18 columns are compared.
    const double expected[] = {1, 2, 3, 10000, 0, 3, 0.25, -1, 0.5};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(row(0, i), expected[i]) << "field " << i;
}
