/*
 * Compares the payloads a simulated pod builds with a table of expected bytes, so that the packing
 * is checked against values from outside this code. Each row sets up a fresh pod, encodes its
 * words, button and battery code as a sample, and compares the result as hexadecimal text.
 */
#include "RadioFake/FakePod.h"
#include "RadioFake/Payloads.h"

#include <Poco/NumberParser.h>
#include <Poco/StringTokenizer.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::string hex(const std::string& bytes)
{
    std::ostringstream out;
    // The unsigned type keeps 0xFF from printing as ffffffff, and the width is set again for each
    // byte because it lasts for one output only.
    for (unsigned char byte : bytes)
        out << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(byte);
    return out.str();
}

std::vector<int> numbers(const std::string& text)
{
    std::vector<int> values;
    for (const std::string& value :
         Poco::StringTokenizer(text, " ", Poco::StringTokenizer::TOK_IGNORE_EMPTY))
        values.push_back(Poco::NumberParser::parse(value));
    return values;
}

} // namespace

TEST(PayloadTableTest, PodPayloadsMatchTheIndependentlyPackedTable)
{
    std::ifstream table(RADIO_PAYLOAD_TABLE);
    ASSERT_TRUE(table) << RADIO_PAYLOAD_TABLE;
    std::string line;
    // The first line is read and dropped, so it is never taken for a row.
    std::getline(table, line);
    int rows = 0;
    while (std::getline(table, line))
    {
        SCOPED_TRACE(line);
        // Empty cells are kept, so the columns after one do not shift.
        const Poco::StringTokenizer cell(line, ",");
        const int generation = Poco::NumberParser::parse(cell[0]);
        RadioFake::FakePod pod(generation, 0xA00012, 0);
        pod.setReg(0x86, Poco::NumberParser::parse(cell[2]));
        pod.setFrameNumber(Poco::NumberParser::parse(cell[3]));
        pod.setSample(RadioFake::encodeSample(generation, numbers(cell[4]), cell[5] == "1",
                                              Poco::NumberParser::parse(cell[6])));
        // Slot and frame number take 3 bytes. Six words and the status byte make 13 more, 16 in
        // all; nine words make 19, hence 22.
        EXPECT_EQ(hex(pod.nextPayload(generation == 2 ? 16 : 22)), cell[7]);
        ++rows;
    }
    // A table without rows would otherwise pass.
    EXPECT_GT(rows, 0);
}

TEST(PayloadTableTest, WrongWordCountIsRefused)
{
    // Each generation gets the count that belongs to the other.
    EXPECT_THROW(RadioFake::encodeSample(2, std::vector<int>(9, 0), false, 0),
                 Poco::InvalidArgumentException);
    EXPECT_THROW(RadioFake::encodeSample(4, std::vector<int>(6, 0), false, 0),
                 Poco::InvalidArgumentException);
}
