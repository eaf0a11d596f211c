// The console and logger blocks: what reaches standard output and the engine log.
#include "TextRig.h"

#include "Weft/Core/Weft.h"

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Logger.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace
{

using namespace TextBlocksTest;

// Points file descriptor 1 at a pipe that a thread drains, until finish().
class StdoutCapture
{
public:
    StdoutCapture()
    {
        // Anything still buffered has to reach the real standard output now; flushed later, it
        // would land in the pipe and count as captured text.
        std::cout.flush();
        std::fflush(stdout);
        int ends[2];
        if (::pipe(ends) != 0)
            throw std::runtime_error("pipe failed");
        // Keeps the real standard output for finish(); a value of 0 or more also marks the capture
        // as running. Once the pipe's write end has been copied to descriptor 1, the spare copy is
        // closed, because the reader sees the end of the data only when no write end is left open.
        _saved = ::dup(1);
        ::dup2(ends[1], 1);
        ::close(ends[1]);
        // The pipe is drained while the blocks write. A pipe holds a limited amount, so without a
        // reader a large output would fill it and block the writing flow for good.
        _reader = std::thread(
            [this, in = ends[0]]
            {
                char chunk[4096];
                ssize_t n;
                while ((n = ::read(in, chunk, sizeof chunk)) > 0)
                {
                    std::lock_guard<std::mutex> lock(_mutex);
                    _data.append(chunk, static_cast<std::size_t>(n));
                }
                ::close(in);
            });
    }
    // Also covers a test that leaves early: destroying a thread that is still joinable would end
    // the program. After an explicit finish() this call changes nothing.
    ~StdoutCapture() { finish(); }

    std::string data()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _data;
    }
    // Restores standard output; everything written is in data() then.
    std::string finish()
    {
        if (_saved >= 0)
        {
            // Flushing comes before the switch back, so that buffered text still goes into the
            // pipe. Restoring descriptor 1 then closes the last write end held here, which lets
            // the reader run out of data and end.
            std::cout.flush();
            std::fflush(stdout);
            ::dup2(_saved, 1);
            ::close(_saved);
            _saved = -1;
            // Joining first guarantees that the rest of the pipe has been appended before data()
            // takes its copy.
            _reader.join();
        }
        return data();
    }

private:
    int _saved = -1;
    std::thread _reader;
    std::mutex _mutex;
    std::string _data;
};

TEST(StringOutputTest, ConsoleWritesEachTextWithOrWithoutALineEnd)
{
    struct Case
    {
        const char* endl;
        std::vector<std::string> texts;
        std::string written;
    };
    // In the third case the empty text still produces its line end and the zero byte passes
    // through: one line end, three bytes and another line end make the 5 bytes expected.
    const Case cases[] = {
        {"1", {"ab", "cd"}, "ab\ncd\n"},
        {"0", {"ab", "cd"}, "abcd"},
        {"1", {"", std::string("a\0b", 3)}, std::string("\na\0b\n", 5)},
    };
    for (const Case& c : cases)
    {
        TextRig rig;
        BlockTest::TestedBlock& block = rig.make("FilterStringToConsole");
        block.set("endl", c.endl);
        StdoutCapture capture;
        for (const std::string& text : c.texts)
        {
            block.feedText("message", text, 1);
            rig.harness.pass();
        }
        // A pass without input, which must add nothing to the output.
        rig.harness.pass();
        // Ends the capture before the check, so that a failure message goes to the real standard
        // output and not into the pipe.
        const std::string written = capture.finish();
        EXPECT_EQ(written, c.written) << "endl " << c.endl;
    }
}

TEST(StringOutputTest, TwoFlowsNeverInterleaveInsideAText)
{
    const int count = 1000;
    const std::size_t width = 300;
    // Declared before the rig: its flows leave injected blocks alive.
    Source<std::string> a("a"), b("b");
    TextRig rig;
    std::vector<Weft::Core::FilterManager*> flows;
    for (auto [source, letter] : {std::pair{&a, 'A'}, std::pair{&b, 'B'}})
    {
        auto& flow = rig.harness.getFlowManager().createFilterManager(std::string(1, letter));
        flow.setMinPeriod(1);
        flow.injectFilter(*source);
        auto& console = flow.createFilter("console", "FilterStringToConsole", "TypeStringInternal",
                                          "1.2.0", Weft::Core::FactoryResolver::Exact);
        source->out.addTarget(console.getInputPin("message"));
        // Each flow gets 1000 texts of 300 equal letters, so a single foreign letter in a line
        // proves that two writes were mixed.
        for (int i = 0; i < count; ++i)
            source->queue(std::string(width, letter), i);
        flows.push_back(&flow);
    }
    std::string written;
    {
        StdoutCapture capture;
        for (auto* flow : flows)
            flow->start();
        // Waits for the full amount, 2 * 1000 * 301 = 602000 bytes, the extra one per text being
        // its line end. Stopping the flows earlier could cut off texts still queued.
        const bool all = FlowBlocksTest::eventually(
            [&] { return capture.data().size() >= 2 * count * (width + 1); });
        for (auto* flow : flows)
            flow->stop();
        written = capture.finish();
        // Asserted only after the flows have stopped and standard output is back, since a failure
        // returns from the test at once.
        ASSERT_TRUE(all);
    }
    int lines[2] = {0, 0};
    std::size_t start = 0;
    while (start < written.size())
    {
        const std::size_t end = written.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = written.substr(start, end - start);
        const bool whole = line == std::string(width, 'A') || line == std::string(width, 'B');
        ASSERT_TRUE(whole) << "mixed line: " << line.substr(0, 80);
        // The check above leaves only lines of pure A or pure B, so the index is 0 or 1.
        ++lines[line[0] - 'A'];
        start = end + 1;
    }
    EXPECT_EQ(lines[0], count);
    EXPECT_EQ(lines[1], count);
}

// Keeps the priority and text of every message.
class RecordingChannel : public Poco::Channel
{
public:
    void log(const Poco::Message& message) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        messages.emplace_back(message.getPriority(), message.getText());
    }
    std::mutex _mutex;
    std::vector<std::pair<Poco::Message::Priority, std::string>> messages;
};

TEST(StringOutputTest, LoggerSendsEachNonEmptyTextAsOneTraceMessage)
{
    TextRig rig;
    BlockTest::TestedBlock& block = rig.make("FilterStringToLogger");
    // The AutoPtr holds its own reference, so the recorded messages can still be read after the
    // logger has let go of the channel.
    Poco::AutoPtr<RecordingChannel> channel(new RecordingChannel);
    Poco::Logger& logger = Poco::Logger::get("StringOutputTest");
    logger.setChannel(channel);
    // At a less detailed level the logger would drop trace messages before they reached the
    // channel.
    logger.setLevel(Poco::Message::PRIO_TRACE);
    // The engine's logger is shared by the whole process, so it is kept here and put back before
    // the check; later tests must not log into this channel.
    Poco::Logger& previous = Weft::Core::Weft::logger();
    Weft::Core::Weft::setLogger(&logger);
    for (const char* text : {"one", "", "two lines\nand more"})
    {
        block.feedText("in", text, 1);
        rig.harness.pass();
    }
    rig.harness.pass();
    Weft::Core::Weft::setLogger(&previous);
    logger.setChannel(nullptr);
    using Message = std::pair<Poco::Message::Priority, std::string>;
    // Comparing the whole list also fixes the count: three texts give two messages, as the empty
    // one is skipped and the line break does not split the other.
    EXPECT_EQ(channel->messages,
              (std::vector<Message>{{Poco::Message::PRIO_TRACE, "one"},
                                    {Poco::Message::PRIO_TRACE, "two lines\nand more"}}));
}

} // namespace
