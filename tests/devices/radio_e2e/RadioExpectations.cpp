/*
 * Turns recorded text into values that tests can compare: rows of the decode tables, sample
 * values, and the peer's write log. parseLog makes LogLine records in the order of the file, and
 * startsAndStopsInOrder works on their indices, so a smaller index means an earlier write. The
 * order check finds the write that begins streaming, searches backwards from it for the start
 * sequence and forwards for the stop.
 */
#include "RadioFixture.h"

#include "BlockTest/MatrixCompare.h"

#include <Poco/NumberFormatter.h>
#include <Poco/NumberParser.h>
#include <Poco/StringTokenizer.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace RadioEndToEnd
{

TableRow tableRow(const std::string& path, const std::string& name)
{
    std::ifstream in(path);
    std::string header;
    if (!std::getline(in, header))
        throw std::runtime_error("cannot read the table " + path);
    const Poco::StringTokenizer columns(header, ",");
    for (std::string line; std::getline(in, line);)
    {
        const Poco::StringTokenizer cells(line, ",");
        // Rows with another number of cells than the header are passed over like rows of another
        // name; the first full match wins.
        if (cells.count() != columns.count() || cells[0] != name)
            continue;
        TableRow row;
        for (std::size_t i = 0; i < cells.count(); ++i)
            row[columns[i]] = cells[i];
        return row;
    }
    throw std::runtime_error(path + " has no row " + name);
}

::testing::AssertionResult sameValues(const CvxMatrixXd& actual, const std::string& expected)
{
    const CvxMatrixXd wanted = BlockTest::row(expected);
    // The actual matrix may hold more values than expected, and the surplus is not looked at: with
    // three expected values and twelve actual ones, the first three count.
    if (actual.size() < wanted.size())
        return ::testing::AssertionFailure()
               << actual.size() << " values where " << expected << " was expected";
    // The comparison is exact, without a tolerance, and a NaN on either side counts as a
    // difference.
    for (Eigen::Index i = 0; i < wanted.size(); ++i)
        if (actual.data()[i] != wanted.data()[i])
            return ::testing::AssertionFailure() << "value " << i << " is " << actual.data()[i]
                                                 << " where " << expected << " was expected";
    return ::testing::AssertionSuccess();
}

std::vector<LogLine> parseLog(const std::vector<std::string>& lines)
{
    std::vector<LogLine> parsed;
    for (const std::string& line : lines)
    {
        const Poco::StringTokenizer words(line, " ", Poco::StringTokenizer::TOK_IGNORE_EMPTY);
        const auto number = [&](std::size_t i)
        { return static_cast<int>(Poco::NumberParser::parseHex(words[i])); };
        // "ctrl 01 1388" becomes {true, 0, 0x01, 0x1388} and "pod A00012 86 0105" becomes {false,
        // 0xA00012, 0x86, 0x105}. Lines of another form are left out, so indices into the result
        // need not be line numbers of the file.
        if (words.count() == 3 && words[0] == "ctrl")
            parsed.push_back({true, 0, number(1), number(2)});
        else if (words.count() == 4 && words[0] == "pod")
            parsed.push_back({false, Poco::NumberParser::parseHex(words[1]), number(2), number(3)});
    }
    return parsed;
}

namespace
{

// The first two numbers are matched against controller lines, the next two against pod lines; the
// last two constants are masks for the written value.
constexpr int kTdmaPeriod = 0x01;
constexpr int kRfChannel = 0x02;
constexpr int kPodSlot = 0x86;
constexpr int kPodRfChannel = 0x87;
constexpr int kStreamingBit = 0x8000;
constexpr int kStreamEnableBit = 0x100;

using Match = std::function<bool(const LogLine&)>;

// The last line before end that matches; -1 when none.
long lastBefore(const std::vector<LogLine>& log, long end, const Match& match)
{
    for (long i = end - 1; i >= 0; --i)
        if (match(log[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

// The first line from begin on that matches; -1 when none.
long firstFrom(const std::vector<LogLine>& log, long begin, const Match& match)
{
    // A negative begin, such as the -1 of a search that found nothing, starts at the first line.
    for (long i = std::max(begin, 0L); i < static_cast<long>(log.size()); ++i)
        if (match(log[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

Match controllerWrite(int number, std::function<bool(int)> value)
{
    // Captured by copy, because the returned match outlives the arguments of this call.
    return [=](const LogLine& line)
    { return line.controller && line.number == number && value(line.value); };
}

Match podWrite(unsigned serial, int number, std::function<bool(int)> value)
{
    return [=](const LogLine& line) {
        return !line.controller && line.serial == serial && line.number == number &&
               value(line.value);
    };
}

bool any(int)
{
    return true;
}

} // namespace

::testing::AssertionResult startsAndStopsInOrder(const std::vector<LogLine>& log,
                                                 const std::vector<unsigned>& pods)
{
    // The anchor of the whole check. Example: rate at 0, pods moved at 1 and 2, controller at 3,
    // pods started at 4 and 5, streaming at 6. The searches then give streaming 6, started {4, 5},
    // controllerChannel 3, firstMove 1 and rate 0.
    const long streaming = firstFrom(
        log, 0, controllerWrite(kTdmaPeriod, [](int v) { return (v & kStreamingBit) != 0; }));
    if (streaming < 0)
        return ::testing::AssertionFailure() << "the controller never started streaming";
    // Each pod started in the order of the list, all before streaming.
    std::vector<long> started;
    for (unsigned serial : pods)
    {
        const long at = lastBefore(
            log, streaming,
            podWrite(serial, kPodSlot, [](int v) { return (v & kStreamEnableBit) != 0; }));
        // Comparing with the pod before is enough to prove the order of the whole list.
        if (at < 0 || (!started.empty() && at < started.back()))
            return ::testing::AssertionFailure()
                   << "pod " << Poco::NumberFormatter::formatHex(serial)
                   << " was not started in turn before streaming";
        started.push_back(at);
    }
    // Searched from the first pod's start, so the controller must have changed channel before any
    // listed pod was started. This reads started.front(), so pods must hold at least one serial.
    const long controllerChannel =
        lastBefore(log, started.front(), controllerWrite(kRfChannel, &any));
    if (controllerChannel < 0)
        return ::testing::AssertionFailure() << "the controller did not move to the channel";
    // Ends as the index of the earliest pod move, which the rate has to precede.
    long firstMove = controllerChannel;
    for (unsigned serial : pods)
    {
        const long moved =
            lastBefore(log, controllerChannel, podWrite(serial, kPodRfChannel, &any));
        if (moved < 0)
            return ::testing::AssertionFailure()
                   << "pod " << Poco::NumberFormatter::formatHex(serial)
                   << " was not moved before the controller";
        firstMove = std::min(firstMove, moved);
    }
    // 0x1388 counts as a rate, 0x9388 does not because it has the streaming bit, and a plain 0
    // does not either.
    const long rate = lastBefore(
        log, firstMove,
        controllerWrite(kTdmaPeriod, [](int v) { return (v & kStreamingBit) == 0 && v != 0; }));
    if (rate < 0)
        return ::testing::AssertionFailure() << "no frame rate was set before the pods moved";

    const long stopped =
        firstFrom(log, streaming + 1,
                  controllerWrite(kTdmaPeriod, [](int v) { return (v & kStreamingBit) == 0; }));
    if (stopped < 0)
        return ::testing::AssertionFailure() << "the controller was not stopped";
    long lastPod = stopped;
    for (unsigned serial : pods)
    {
        // Each pod is searched from the controller's stop, so the pods may stop in any order among
        // themselves, but none before the controller.
        const long off = firstFrom(
            log, stopped,
            podWrite(serial, kPodSlot, [](int v) { return (v & kStreamEnableBit) == 0; }));
        // When off is -1 this search runs from the start of the log; the result does not matter
        // then, as off is tested below.
        const long back = firstFrom(
            log, off, podWrite(serial, kPodRfChannel, [](int v) { return (v & 0x7F) == 0; }));
        if (off < 0 || back < 0)
            return ::testing::AssertionFailure()
                   << "pod " << Poco::NumberFormatter::formatHex(serial)
                   << " was not stopped and moved back";
        lastPod = std::max(lastPod, back);
    }
    // Starting at the last pod's move makes the controller's return come after those of all the
    // pods.
    if (firstFrom(log, lastPod,
                  controllerWrite(kRfChannel, [](int v) { return (v & 0x7F) == 0; })) < 0)
        return ::testing::AssertionFailure() << "the controller did not move back to rest";
    return ::testing::AssertionSuccess();
}

} // namespace RadioEndToEnd
