// What the file block tests share: the plug-in, matrices and the text of files.
#pragma once

#include "BlockTest/BlockHarness.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace IoFileTest
{

inline const char* const kPlugin = "WeftPluginIoFileInternal-1.2.0";

inline CvxMatrixXd matrix(Eigen::Index rows, Eigen::Index cols,
                          std::initializer_list<double> values)
{
    return BlockTest::matrix(rows, cols, values);
}

// The whole file, or nothing when it does not exist.
inline std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline bool fileExists(const std::string& path)
{
    return std::ifstream(path).good();
}

// How many engine log lines start with start.
inline std::size_t loggedLines(const BlockTest::BlockHarness& harness, const std::string& start)
{
    const std::vector<std::string> lines = harness.logTexts();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(),
                                                  [&](const std::string& line)
                                                  { return line.rfind(start, 0) == 0; }));
}

// Runs one pass per expected text: the text the pin must flush in it, or
// nothing.
inline void expectTextPasses(BlockTest::BlockHarness& harness, const BlockTest::TestedBlock& block,
                             const std::string& pin,
                             const std::vector<std::optional<std::string>>& passes)
{
    for (const std::optional<std::string>& expected : passes)
    {
        harness.pass();
        const BlockTest::TextOutput& output = block.textOutput(pin);
        ASSERT_EQ(output.has_value(), expected.has_value());
        if (expected)
        {
            EXPECT_EQ(output->value, *expected);
        }
    }
}

} // namespace IoFileTest
