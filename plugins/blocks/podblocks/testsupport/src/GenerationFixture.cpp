/*
 * Helpers that turn serials, hex text, number rows, CSV tables and pod EEPROM contents into the
 * forms the tests compare or feed in. The two EEPROM functions are inverses and must agree on word
 * order and address step.
 */
#include "PodBlockTest/GenerationFixture.h"

#include "Weft/Blocks/PodBlocks/PodSerials.h"

#include "RadioFake/Payloads.h"

#include <Poco/NumberParser.h>
#include <Poco/StringTokenizer.h>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace PodBlockTest
{

std::string podPin(const std::string& base, unsigned serial)
{
    return base + "#0x" + Weft::Blocks::PodBlocks::podSerialText(serial);
}

std::string serialText(const std::vector<unsigned>& serials)
{
    std::string text;
    for (unsigned serial : serials)
        text += (text.empty() ? "" : " ") + Weft::Blocks::PodBlocks::podSerialText(serial);
    return text;
}

std::string bytesOf(const std::string& hex)
{
    return RadioFake::bytesOf(hex);
}

CvxMatrixXd rowOf(const std::string& text)
{
    const Poco::StringTokenizer values(text, " ", Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    CvxMatrixXd matrix(1, static_cast<Eigen::Index>(values.count()));
    for (std::size_t i = 0; i < values.count(); ++i)
        matrix(0, static_cast<Eigen::Index>(i)) = Poco::NumberParser::parseFloat(values[i]);
    return matrix;
}

std::vector<std::vector<std::string>> csvRows(const std::string& path)
{
    std::vector<std::vector<std::string>> rows;
    std::ifstream table(path);
    // A file that cannot be opened marks the test as failed but does not stop it; the caller then
    // gets no rows.
    EXPECT_TRUE(table) << path;
    std::string line;
    // The first line is read and dropped, so the rows start at the second.
    std::getline(table, line);
    while (std::getline(table, line))
    {
        // Empty cells are kept, so a gap in a row does not shift the columns after it.
        const Poco::StringTokenizer cells(line, ",");
        rows.emplace_back(cells.begin(), cells.end());
    }
    return rows;
}

void storeEepromDouble(RadioFake::FakePod& pod, int address, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The shifts are 48, 32, 16 and 0, at addresses two apart. 1.0 has the bits
    // 0x3FF0000000000000, so 0x3FF0 goes to address and 0 to the three words after it.
    for (int word = 0; word < 4; ++word)
        pod.setEepromWord(address + 2 * word, static_cast<int>(bits >> (48 - 16 * word) & 0xFFFF));
}

double storedEepromDouble(RadioFake::FakePod& pod, int address)
{
    std::uint64_t bits = 0;
    for (int word = 0; word < 4; ++word)
        bits = bits << 16 | static_cast<std::uint64_t>(pod.eepromWord(address + 2 * word));
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace PodBlockTest
