// Starting and stopping the stream, pairing, pod options and channel choice.
#include "PodBlockFixture.h"

#include "Tidelink/Controller.h"
#include "Weft/Blocks/PodBlocks/PodSerials.h"

#include <algorithm>

using namespace PodBlockTest;

namespace
{

// The first two are compared with the first byte of a request, the others with its second byte,
// the register number. Controller and pod numbers are separate sets, which is why the label checks
// both bytes.
constexpr int kWriteController = 4;
constexpr int kWritePod = 2;
constexpr int kTdmaPeriod = 1;
constexpr int kRfChannel = 2;
constexpr int kSlaveLsb = 4;
constexpr int kPodId = 0x86;
constexpr int kPodPeriod = 0x81;
constexpr int kPodRfChannel = 0x87;

// Finds the index by trying each code that channelCode gives, so the test needs no table of its
// own. A code that belongs to no index gives -1, which shows up in the log as a wrong channel.
int channelIndex(int code)
{
    for (int index = 0; index < Tidelink::Controller::kNoChannel; ++index)
        if (Tidelink::Controller::channelCode(index) == code)
            return index;
    return -1;
}

// What the requests did, in words; selections, reads and other registers are left out.
class TrafficLog
{
public:
    // Reads a request as code, register number and a value of two bytes, high byte first: 0x80
    // 0x00 is 0x8000. The casts keep bytes above 0x7F from turning negative. Requests must have at
    // least four bytes.
    void add(const std::vector<std::string>& requests)
    {
        for (const std::string& request : requests)
        {
            const int code = static_cast<unsigned char>(request[0]);
            const int number = static_cast<unsigned char>(request[1]);
            const int value = static_cast<unsigned char>(request[2]) << 8 |
                              static_cast<unsigned char>(request[3]);
            // Pod requests carry no serial; they go to the pod selected last. This has to be noted
            // before the label is made, and it is kept between calls because a step may split the
            // traffic after a selection.
            if (code == kWriteController && number == kSlaveLsb)
                _selected = static_cast<unsigned>(value);
            push(label(code, number, value));
        }
    }
    void mark(const std::string& step) { push(step); }
    const std::vector<std::string>& entries() const { return _entries; }

private:
    // Gives an empty text for a request that does not matter here, and push drops it.
    std::string label(int code, int number, int value) const
    {
        // The selection holds the low 16 bits of a serial, so the upper part is put back: 0x0012
        // becomes A00012. This suits serials that start with A0, as those in these tests do.
        const std::string pod =
            "pod " + Weft::Blocks::PodBlocks::podSerialText(0xA00000 | _selected);
        // One register carries both the period and the streaming bit 0x8000, so its value decides
        // which of the two happened.
        if (code == kWriteController && number == kTdmaPeriod)
            return value & 0x8000 ? "controller streaming" : "frequency";
        if (code == kWriteController && number == kRfChannel)
            return "controller channel " + std::to_string(channelIndex(value & 0x7F));
        if (code == kWriteController && (number == 5 || number == 9))
            return "scan";
        if (code == kWritePod && number == kPodRfChannel)
            return pod + " channel " + std::to_string(channelIndex(value & 0x7F));
        if (code == kWritePod && number == kPodPeriod)
            return pod + " frequency";
        // Bit 0x100 starts the pod's stream and the low byte is its slot. With the bit set the
        // slot is not reported: 0x0101 reads as streaming, 0x0001 as slot 1.
        if (code == kWritePod && number == kPodId)
            return value & 0x100 ? pod + " streaming"
                                 : pod + " slot " + std::to_string(value & 0xFF);
        return "";
    }
    void push(const std::string& entry)
    {
        // Equal entries in a row become one, so the many requests of a scan, or a repeated one, do
        // not make the expected list depend on their number. The same entry may return after a
        // different one.
        if (!entry.empty() && (_entries.empty() || _entries.back() != entry))
            _entries.push_back(entry);
    }

    unsigned _selected = 0;
    std::vector<std::string> _entries;
};

class PodStreamingTest : public PodBlockFixture
{
};

} // namespace

TEST_F(PodStreamingTest, AStartConfiguresTunesAndStartsThePodsInOrder)
{
    // Listed against the order of the serials, so that slots, which follow the list, can be told
    // from the order of starting, which follows the serials: A00012 starts first but has slot 1.
    TestPodBlock& block = connectedBlock({0xA00013, 0xA00012});
    TrafficLog traffic;
    // The block calls this at its own steps. The requests sent so far are added before the step's
    // name, or they would seem to come after it.
    block.onStep = [&](const std::string& step)
    {
        traffic.add(rig.requests());
        traffic.mark(step);
    };
    set(block, "transmission", "1");
    // Fetches what was sent after the last step reported.
    traffic.add(rig.requests());

    const std::vector<std::string>& seen = traffic.entries();
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 4),
              (std::vector<std::string>{"frequency", "configure", "calibration", "scan"}));
    // The number of scan entries is not fixed, so the rest of the sequence is found by its first
    // pod entry.
    const auto firstPod =
        std::find_if(seen.begin(), seen.end(),
                     [](const std::string& entry) { return entry.rfind("pod", 0) == 0; });
    // Entry 3 is the first scan. From there to the first pod request the controller may scan and
    // change its own channel, and nothing else.
    for (auto scan = seen.begin() + 3; scan != firstPod; ++scan)
        EXPECT_TRUE(*scan == "scan" || scan->rfind("controller channel", 0) == 0) << *scan;
    // Pods are sent to the new channel before the controller goes there itself, as it could not
    // reach them from another one. Each pod is then set up and started in turn, and the controller
    // streams last, when all pods are ready.
    EXPECT_EQ(std::vector<std::string>(firstPod, seen.end()),
              (std::vector<std::string>{
                  "pod A00012 channel 1", "pod A00013 channel 1", "controller channel 1",
                  "pod A00012 frequency", "pod A00012 slot 1", "options", "pod A00012 streaming",
                  "pod A00013 frequency", "pod A00013 slot 0", "options", "pod A00013 streaming",
                  "controller streaming", "battery"}));
    EXPECT_TRUE(block.isStreaming());
    EXPECT_EQ(get(block, "transmission"), "1");
    for (unsigned serial : {0xA00012u, 0xA00013u})
        EXPECT_TRUE(rig.pod(serial).streamEnabled());
}

TEST_F(PodStreamingTest, AFailedStartPutsEveryChannelBackAndStopsWhatItStarted)
{
    // All 21 channels, so that making them busy leaves none to choose.
    std::set<int> allChannels;
    for (int index = 1; index <= 21; ++index)
        allChannels.insert(index);
    struct Case
    {
        const char* name;
        // Applied after the connect, so the fault hits the start of the stream and not the
        // connection.
        std::function<void(RadioRig&, TestPodBlock&)> arrange;
        const char* kind;
        const char* message;
    };
    // The cases fail at ever later points. A00099 is in the list but not on the rig, so tuning
    // fails. In the last case A00012 is already streaming when the options of A00013 are refused,
    // so undoing has to stop it as well.
    const Case cases[] = {
        {"no free channel",
         [&](RadioRig& r, TestPodBlock&) { r.device->setBusyChannels(allChannels); }, "I/O error",
         "Could not find any available channel"},
        {"a pod out of reach",
         [](RadioRig&, TestPodBlock& b) { set(b, "serial", "A00012 A00013 A00099"); }, "I/O error",
         "Could not reach tumblets 0xA00099"},
        {"the generation refuses",
         [](RadioRig&, TestPodBlock& b) { b.configureFailure = "refused"; }, "No permission",
         "refused"},
        {"the second pod fails to start",
         [](RadioRig&, TestPodBlock& b) { b.failingOptions = 0xA00013; }, "I/O error",
         "options refused"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RadioRig own;
        own.addPod(0xA00012);
        own.addPod(0xA00013);
        TestPodBlock block;
        set(block, "serial", "A00012 A00013");
        set(block, "connection", "1");
        c.arrange(own, block);
        expectFailure([&] { set(block, "transmission", "1"); }, c.kind, c.message);
        EXPECT_EQ(get(block, "transmission"), "0");
        EXPECT_FALSE(block.isStreaming());
        EXPECT_TRUE(block.isConnected());
        // A stream moves controller and pods to another channel. After a failure they must all be
        // back on 0 together, or the next start could not reach them.
        EXPECT_EQ(own.device->rfCode(), 0) << "the controller is back on channel 0";
        for (unsigned serial : {0xA00012u, 0xA00013u})
        {
            EXPECT_EQ(own.pod(serial).rfCode(), 0) << std::hex << serial;
            EXPECT_FALSE(own.pod(serial).streamEnabled()) << std::hex << serial;
        }
        // Led is writable for a connected block with pods but not while streaming, so the state
        // itself went back too.
        EXPECT_TRUE(writable(block, "Led"));
    }
}

TEST_F(PodStreamingTest, StartingWhileStreamingDoesNothingAndStoppingStopsEverything)
{
    TestPodBlock& block = connectedBlock({0xA00012, 0xA00013}, true);
    set(block, "transmission", "1");
    // connectedBlock took away the requests of the first start, so whatever is found here would
    // come from the second.
    EXPECT_TRUE(rig.requests().empty());
    EXPECT_EQ(get(block, "transmission"), "1");

    set(block, "transmission", "0");
    EXPECT_FALSE(block.isStreaming());
    EXPECT_TRUE(block.isConnected());
    // This bit of the period register is what makes the controller stream; the rest of the
    // register may keep its value.
    EXPECT_EQ(rig.device->reg(RadioFake::FakeController::kTdmaPeriod) & 0x8000, 0);
    EXPECT_EQ(rig.device->rfCode(), 0);
    for (unsigned serial : {0xA00012u, 0xA00013u})
    {
        EXPECT_FALSE(rig.pod(serial).streamEnabled());
        EXPECT_EQ(rig.pod(serial).rfCode(), 0);
    }
    // Stopping returns the radio to channel 0, but the property keeps the channel of the stream.
    EXPECT_EQ(get(block, "Channel"), "1") << "the channel used";
}

TEST_F(PodStreamingTest, AStopTheControllerRefusesLeavesTheBlockConnected)
{
    TestPodBlock& block = connectedBlock({0xA00012}, true);
    // The requests that stop the stream now go unanswered. Unlike a failed start this does not
    // throw: the fault is recorded and the block leaves the Streaming state.
    rig.device->faults().silent = true;
    set(block, "transmission", "0");
    EXPECT_TRUE(block.controllerFault());
    EXPECT_FALSE(block.isStreaming());
    // The serial list opens again, and the disconnect below still works on a controller with a
    // fault.
    EXPECT_TRUE(writable(block, "serial"));
    set(block, "connection", "0");
    EXPECT_FALSE(block.isConnected());
}

TEST_F(PodStreamingTest, DeletingAStreamingBlockStopsThePodsAndClosesTheController)
{
    TestPodBlock& block = connectedBlock({0xA00012, 0xA00013}, true);
    // Nothing is stopped beforehand, so leaving the flow and being destroyed have to do it. The
    // reference is dead after this line; the checks look at the rig alone.
    deleteBlock(block);
    for (unsigned serial : {0xA00012u, 0xA00013u})
        EXPECT_FALSE(rig.pod(serial).streamEnabled());
    EXPECT_EQ(rig.device->reg(RadioFake::FakeController::kTdmaPeriod) & 0x8000, 0);
    EXPECT_FALSE(rig.factory->isChannelHeld());
}

TEST_F(PodStreamingTest, PairingAddsTheHeardPodOrChangesNothing)
{
    // A pod that asks for pairing after the given delay, and the serial text expected when the
    // command returns.
    struct Case
    {
        const char* name;
        long delay; // none when negative
        unsigned serial;
        const char* text;
    };
    // A pod heard after 1000 is added behind the listed one, while 6000 lies beyond the time the
    // command listens. A serial of another type or one already in the list is heard in time but
    // leaves the text as it was.
    const Case cases[] = {
        {"heard", 1000, 0xA00020, "A00012 A00020"},
        {"heard too late", 6000, 0xA00020, "A00012"},
        {"nobody", -1, 0, "A00012"},
        {"another pod type", 1000, 0xA12345, "A00012"},
        {"already listed", 1000, 0xA00012, "A00012"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RadioRig own;
        own.addPod(0xA00012);
        TestPodBlock block;
        set(block, "serial", "A00012");
        set(block, "connection", "1");
        if (c.delay >= 0)
            own.device->schedulePairing(c.serial, c.delay);
        // Hearing no pod, or one that cannot be added, is an ordinary end of pairing and not an
        // error.
        EXPECT_NO_THROW(command(block, "pairing"));
        EXPECT_EQ(get(block, "serial"), c.text);
        // Bit 0 switches pairing on in the controller. It must be cleared however the command
        // ended, or the controller would go on listening.
        EXPECT_EQ(own.device->reg(RadioFake::FakeController::kPairing) & 1, 0) << "pairing ended";
    }
}

TEST_F(PodStreamingTest, PodOptionsCollectTheRefusalsOfEveryPod)
{
    struct Case
    {
        const char* property;
        const char* value;
    };
    const Case cases[] = {{"Led", "0"}, {"AutoPower Off", "3"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.property);
        RadioRig own;
        own.addPod(0xA00012);
        own.addPod(0xA00013);
        TestPodBlock block;
        // A00013 is on the rig but refuses options, and A00014 is listed without being on the rig,
        // so two different refusals meet one pod that accepts.
        block.withoutOptions = {0xA00013};
        set(block, "serial", "A00012 A00013 A00014");
        set(block, "connection", "1");
        const std::string before = get(block, c.property);
        // The first refusal does not end the round: the message names both pods with their reasons
        // and leaves out A00012, which took the option.
        expectFailure([&] { set(block, c.property, c.value); }, "I/O error",
                      " 0xA00013 : Incompatible options 0xA00014 : Could not reach tumblet");
        // One refusal is enough to keep the property at its old value, even though A00012 accepted
        // the new one.
        EXPECT_EQ(get(block, c.property), before);
    }
}

TEST_F(PodStreamingTest, SwitchOffResetsThePodsItReaches)
{
    TestPodBlock& block = connectedBlock({0xA00012});
    set(block, "serial", "A00012 A00013");
    // Writes slot 3 into the pod's identity register. Without it the slot would be 0 from the
    // start and the check below could not show a restart.
    rig.pod(0xA00012).setReg(0x86, 0x0003);
    // The pod out of reach is reported after the others were dealt with, so the error does not
    // mean that nothing was switched off.
    expectFailure([&] { command(block, "Switch Off"); }, "I/O error",
                  "Could not reach tumblets 0xA00013");
    EXPECT_EQ(rig.pod(0xA00012).slot(), 0) << "the pod restarted";
}

TEST_F(PodStreamingTest, AutoChannelTakesAChannelBothScansAgreeOn)
{
    TestPodBlock& block = connectedBlock({0xA00012});
    // Channels 1 to 3 are taken, which makes 4 the first free one and the expected choice.
    rig.device->setBusyChannels({1, 2, 3});
    command(block, "AutoChannel");
    EXPECT_EQ(get(block, "Channel"), "4");
    // The property's text and the channel the block itself uses must change together.
    EXPECT_EQ(block.channel(), 4);

    std::set<int> allChannels;
    for (int index = 1; index <= 21; ++index)
        allChannels.insert(index);
    rig.device->setBusyChannels(allChannels);
    expectFailure([&] { command(block, "AutoChannel"); }, "No permission",
                  "Wrong channel input, out of available range");
    // With all channels busy the command fails before it stores anything, so the earlier choice of
    // 4 stays.
    EXPECT_EQ(get(block, "Channel"), "4");
}
