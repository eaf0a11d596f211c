// Event records decoded by their format, against make_format_table.py.
#include "Hub/DecodeToMatrix.h"

#include "BlockTest/OracleTable.h"
#include "HubTest/Hex.h"

#include <gtest/gtest.h>

#include <Poco/StringTokenizer.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

std::vector<double> numbers(const std::string& text)
{
    std::vector<double> values;
    if (text == "-")
        return values;
    for (const std::string& word : Poco::StringTokenizer(text, " "))
        values.push_back(std::strtod(word.c_str(), nullptr));
    return values;
}

TEST(EventDataFormatTest, DecodesLikeTheTable)
{
    const auto rows = BlockTest::readCsvRows(HUB_SOURCE_DIR "/designers/tests/format_table.csv");
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows)
    {
        ASSERT_EQ(4u, row.size());
        SCOPED_TRACE(row[0] + " on " + row[1]);
        Util::DataFormat format;
        ASSERT_TRUE(format.parseEvent(row[0]));
        const std::vector<std::uint8_t> bytes = HubTest::fromHex(row[1]);
        const std::vector<double> expected = numbers(row[3]);

        std::vector<Util::DataFormat::DataValue> values;
        EXPECT_EQ(std::stoul(row[2]), format.decode(bytes.data(), bytes.size(), values, true));
        ASSERT_EQ(expected.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            EXPECT_EQ(Util::DataFormat::Float, values[i].kind);
            EXPECT_EQ(expected[i], values[i].value.d) << "value " << i;
        }

        CvxMatrixXd matrix = CvxMatrixXd::Constant(3, 3, 42.0);
        EXPECT_EQ(std::stoul(row[2]),
                  Hub::decodeToMatrix(bytes.data(), bytes.size(), matrix, format));
        ASSERT_EQ(1, matrix.rows());
        ASSERT_EQ(static_cast<Eigen::Index>(expected.size()), matrix.cols());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(expected[i], matrix(0, static_cast<Eigen::Index>(i)));
    }
}

} // namespace
