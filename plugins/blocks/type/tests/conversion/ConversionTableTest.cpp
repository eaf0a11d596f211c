// The hexadecimal, raw matrix and matrix text blocks against the table that
// make_conversion_tables.py writes: one value through a fresh block each.
#include "ConversionTestSupport.h"

#include "BlockTest/MatrixCompare.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <variant>

namespace
{

using namespace ConversionTest;
using Matrix = CvxMatrixXd;
using Value = std::optional<std::variant<std::string, Matrix>>;

struct BlockPins
{
    const PluginId* plugin;
    std::string input;
    std::string output;
};

const std::map<std::string, BlockPins> blocks = {
    {"FilterBinaryStringToHex", {&conversionInternal, "In", "Out"}},
    {"FilterHexToBinaryString", {&conversionInternal, "In", "Out"}},
    {"FilterMatrixToBinaryString", {&conversionInternal, "in", "out"}},
    {"FilterBinaryStringToMatrix", {&conversionInternal, "in", "out"}},
    {"FilterMatrixToASCIIString", {&conversionInternal, "in", "out"}},
    {"FilterArrayToString", {&conversion, "array", "string"}},
};

Value readValue(std::istream& words)
{
    std::string kind;
    words >> kind;
    if (kind == "text")
    {
        std::string hex;
        words >> hex;
        return hex == "-" ? std::string() : fromHex(hex);
    }
    if (kind == "matrix")
    {
        Eigen::Index rows = 0, cols = 0;
        words >> rows >> cols;
        Matrix m(rows, cols);
        for (Eigen::Index i = 0; i < m.size(); ++i)
        {
            std::string number;
            words >> number;
            m.data()[i] = std::strtod(number.c_str(), nullptr);
        }
        return m;
    }
    return std::nullopt;
}

template <class In, class Out>
Value run(const BlockPins& pins, const std::string& type, const Settings& settings, const In& in)
{
    const auto samples =
        runOnce<In, Out>(*pins.plugin, type, settings, pins.input, pins.output, in, 2.5);
    if (samples.empty())
        return std::nullopt;
    EXPECT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].time, 2.5);
    return samples[0].value;
}

Value run(const BlockPins& pins, const std::string& type, const Settings& settings, const Value& in,
          bool textOut)
{
    if (std::holds_alternative<std::string>(*in))
        return textOut
                   ? run<std::string, std::string>(pins, type, settings, std::get<std::string>(*in))
                   : run<std::string, Matrix>(pins, type, settings, std::get<std::string>(*in));
    return run<Matrix, std::string>(pins, type, settings, std::get<Matrix>(*in));
}

std::string shown(const Value& value)
{
    if (!value)
        return "nothing";
    if (std::holds_alternative<std::string>(*value))
        return "text " + toHex(std::get<std::string>(*value));
    std::ostringstream out;
    out << "matrix " << std::get<Matrix>(*value).rows() << " x " << std::get<Matrix>(*value).cols()
        << ": " << std::get<Matrix>(*value).reshaped().transpose();
    return out.str();
}

TEST(ConversionTableTest, BlocksMatchTheTable)
{
    std::ifstream table(ORACLE_DIR "/Conversion.table");
    ASSERT_TRUE(table) << "cannot read the conversion table";
    BlockTest::Match exact;
    exact.signOfZero = true;
    std::string line;
    int cases = 0;
    while (std::getline(table, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        SCOPED_TRACE(line);
        std::istringstream words(line);
        std::string type, name, arrow;
        std::size_t count = 0;
        words >> type >> name >> count;
        Settings settings;
        for (std::size_t i = 0; i < count; ++i)
        {
            std::string property, value;
            words >> property >> value;
            settings.emplace_back(fromHex(property), value == "-" ? "" : fromHex(value));
        }
        const Value in = readValue(words);
        words >> arrow;
        const Value expected = readValue(words);
        ASSERT_TRUE(words && in && arrow == "->") << "malformed case";
        const BlockPins& pins = blocks.at(type);
        const bool textOut = type != "FilterBinaryStringToMatrix";
        const Value actual = run(pins, type, settings, in, textOut);
        ASSERT_EQ(actual.has_value(), expected.has_value()) << name << ": " << shown(actual);
        if (expected && std::holds_alternative<Matrix>(*expected))
        {
            EXPECT_TRUE(BlockTest::matricesMatch(std::get<Matrix>(*expected),
                                                 std::get<Matrix>(*actual), exact))
                << name;
        }
        else if (expected)
        {
            EXPECT_EQ(shown(actual), shown(expected)) << name;
        }
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

} // namespace
