// The bytes the serial-link blocks move: chunks of their reads, writes of
// their requests, and the requests of another flow one for one.
#include "IoSerialTestSupport.h"

#include "Weft/Core/FilterManager.h"
#include "Weft/Core/OutputPin.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using BlockTest::TestedBlock;
using IoSerialTest::passValues;
using namespace std::chrono_literals;

namespace
{

class SerialTransferTest : public IoSerialTest::SerialBlockTest
{
};

} // namespace

// No request is fed, so the blocks with an input only read as well, and all three types must give
// the same result.
TEST_F(SerialTransferTest, EachPassSendsOneChunkWithinTheFrameSizes)
{
    struct Case
    {
        const char* what;
        const char* maxSize;
        const char* minSize;
        std::string waiting;
        // Per pass, "-" for nothing sent.
        std::vector<std::string> values;
    };
    // With sizes 4 and 2, the first pass sends "abcd" and the second reads "e" and drops it, as 1
    // < 2. With 2 and 4 the passes read "ab", "cd" and "e", all shorter than 4, so nothing is
    // sent.
    const Case cases[] = {
        {"single bytes", "1", "1", "abc", {"a", "b", "c"}},
        {"a short rest is read and dropped", "4", "2", "abcde", {"abcd", "-"}},
        {"a minimum above the maximum", "2", "4", "abcde", {"-", "-", "-"}},
        {"nothing waiting", "1", "1", "", {"-"}},
    };
    for (const char* type : IoSerialTest::kBlockTypes)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(type) + ": " + c.what);
            TestedBlock& block =
                openBlock(type, {{"max frame size", c.maxSize}, {"min frame size", c.minSize}});
            _pty.queue(c.waiting);
            harness.passes(static_cast<int>(c.values.size()));
            EXPECT_EQ(passValues(block), c.values);
            // Shows that a dropped chunk was read and not left waiting for a later pass.
            EXPECT_EQ(_pty.waiting(), 0) << "bytes were left in the port";
            harness.destroy(block);
        }
}

// The frame sizes are asked for in every pass. From "abcdefg" the passes take 1 byte, then 3, then
// "efg", which is dropped because 3 < 4.
TEST_F(SerialTransferTest, FrameSizesChangedWhileOpenHoldFromTheNextPass)
{
    for (const char* type : IoSerialTest::kBlockTypes)
    {
        SCOPED_TRACE(type);
        TestedBlock& block = openBlock(type);
        _pty.queue("abcdefg");
        harness.pass();
        block.set("max frame size", "3");
        harness.pass();
        block.set("min frame size", "4");
        harness.pass();
        EXPECT_EQ(passValues(block), (std::vector<std::string>{"a", "bcd", "-"}));
        harness.destroy(block);
    }
}

// takeRequest() returns true for an empty request as well, so the middle pass also counts as a
// write; all three skip the read and "zz" stays in the port.
TEST_F(SerialTransferTest, FilterRS232WritesInEveryPassWithARequestAndThenDoesNotRead)
{
    TestedBlock& block = openBlock("FilterRS232");
    _pty.queue("zz");
    for (const char* request : {"hello", "", "world"})
    {
        block.feedText("data", request, 1);
        harness.pass();
    }
    EXPECT_EQ(passValues(block), (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_EQ(_pty.receive(), "helloworld");
    EXPECT_EQ(_pty.waiting(), 2) << "a pass that wrote also read";
    // This port takes an empty write without an error, unlike the one of FilterRS232WriterReader.
    EXPECT_EQ(logLines("Filter block:"), 0u);
}

// One pass writes "ping" and then waits in readChunk(), so the device has to answer from another
// thread while pass() runs.
TEST_F(SerialTransferTest, FilterRS232WriterReaderReadsTheAnswerInThePassOfTheRequest)
{
    // The long timeout leaves the device time to answer; the read still ends with "pong", since
    // that fills the maximum of 4 bytes.
    TestedBlock& block =
        openBlock("FilterRS232WriterReader", {{"timeout", "5000"}, {"max frame size", "4"}});
    auto peer = std::async(std::launch::async,
                           [this]
                           {
                               const std::string request = _pty.receive();
                               _pty.send("pong");
                               return request;
                           });
    block.feedText("data", "ping", 1);
    harness.pass();
    EXPECT_EQ(peer.get(), "ping");
    EXPECT_EQ(passValues(block), (std::vector<std::string>{"pong"}));
}

// The refused write throws out of transfer() before readChunk(), so "x" is still waiting and the
// next pass, without a request, delivers it.
TEST_F(SerialTransferTest, AnEmptyRequestIsRefusedAndThatPassReadsNothing)
{
    TestedBlock& block = openBlock("FilterRS232WriterReader");
    _pty.queue("x");
    block.feedText("data", "", 1);
    harness.pass();
    EXPECT_EQ(passValues(block), (std::vector<std::string>{"-"}));
    EXPECT_EQ(_pty.waiting(), 1);
    EXPECT_EQ(logLines("Filter block: I/O error: Error writing to " + _pty.slavePath()), 1u);
    harness.pass();
    EXPECT_EQ(passValues(block), (std::vector<std::string>{"-", "x"}));
}

namespace
{

// Sends requests from a flow of its own, as a block of another flow does.
class RequestSource : public Weft::Core::Filter
{
public:
    RequestSource() : Filter("requests", true), out("out", this) {}
    const char* getType() const override { return "RequestSource"; }
    // The test pushes the data itself, so a pass of this flow has nothing to do.
    void processData() override {}

    Weft::Core::OutputPin<std::string> out;
};

} // namespace

// Each pass waits in updateData() for its request, writes it and reads the answer, so 3 requests
// give 3 passes with one answer each.
TEST_F(SerialTransferTest, ABlockingInputMakesEachPassWaitForItsRequest)
{
    // An answer such as "a1" is 2 bytes long and fills the maximum, so the read ends without
    // running into the 200 ms timeout.
    TestedBlock& block =
        openBlock("FilterRS232WriterReader",
                  {{"blocking input", "1"}, {"timeout", "200"}, {"max frame size", "2"}});
    Weft::Core::FilterManager& other = harness.getFlowManager().createFilterManager("Requests");
    RequestSource source;
    other.injectFilter(source);
    block.unlink("data");
    source.out.addTarget(block.filter().getInputPin("data"));

    const std::vector<std::string> requests{"r1", "r2", "r3"};
    // Far above the time a request and its answer take; a block that does
    // not wait misses a request and the test ends after it instead of hanging.
    const auto limit = std::chrono::seconds(2);
    std::promise<void> answered[3];
    // The device answers each request; the next request follows the answer.
    auto peer = std::async(std::launch::async,
                           [&]
                           {
                               std::string received;
                               for (std::size_t i = 0; i < requests.size(); ++i)
                               {
                                   const std::string request = _pty.receive(limit);
                                   if (request.empty())
                                       break;
                                   received += request;
                                   _pty.send("a" + std::to_string(i + 1));
                                   // Lets the requester go on; without this step the second
                                   // request could be sent before the first was answered.
                                   answered[i].set_value();
                               }
                               return received;
                           });
    auto requester = std::async(std::launch::async,
                                [&]
                                {
                                    // Late, so that a pass that does not wait reads nothing.
                                    std::this_thread::sleep_for(50ms);
                                    for (std::size_t i = 0; i < requests.size(); ++i)
                                    {
                                        source.out.setData(requests[i]);
                                        source.out.flush(static_cast<double>(i));
                                        // If the device stopped early, its promise stays unset and
                                        // this wait ends after 2 seconds, so requester.get() still
                                        // returns.
                                        if (answered[i].get_future().wait_for(limit) !=
                                            std::future_status::ready)
                                            return;
                                    }
                                });
    harness.passes(3);
    requester.get();
    EXPECT_EQ(peer.get(), "r1r2r3");
    EXPECT_EQ(passValues(block), (std::vector<std::string>{"a1", "a2", "a3"}));
    // source is a local of this test, so its link and its place in the other flow are undone
    // before it is destroyed.
    source.out.detach();
    other.extractFilter(source);
}
