// Matrices sized from records and texts: sizes are bounded before anything
// is allocated, and a failed allocation drops the data with one log line.
#include "Weft/Blocks/DataSizedMatrix.h"

#include "WeftTest/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Weft::Blocks::zeroMatrixFromData;

TEST(DataSizedMatrixTest, BoundsTheSizeBeforeAllocating)
{
    const struct
    {
        std::int64_t rows, cols;
        bool accepted;
    } cases[] = {
        {2, 3, true},          {0, 0, true},          {0, 5, true},
        {0, 2147483647, true}, {-1, 2, false},        {2, -1, false},
        {1, 67108865, false},  {46340, 46340, false}, {11585, 11585, false},
        {65536, 32768, false}, {2147483647, 2, false}, {3037000500, 3037000500, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
        WeftTest::LogCapture log;
        CvxMatrixXd out = CvxMatrixXd::Constant(2, 2, 7.0);
        EXPECT_EQ(zeroMatrixFromData(out, c.rows, c.cols, "block"), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(out, CvxMatrixXd::Zero(c.rows, c.cols));
            EXPECT_TRUE(log.texts().empty());
            continue;
        }
        EXPECT_EQ(out, CvxMatrixXd::Constant(2, 2, 7.0));
        // A size too large is named; a negative one is garbage, dropped quietly.
        const std::string sized = "[block] a " + std::to_string(c.rows) + " x " +
                                  std::to_string(c.cols) +
                                  " matrix is more than 67108864 elements; data dropped";
        EXPECT_EQ(log.texts(), c.rows < 0 || c.cols < 0 ? std::vector<std::string>{}
                                                        : std::vector<std::string>{sized});
    }
}

// Caps the address space a little above what the process uses, so that the
// largest accepted matrix (512 MB) cannot be had, then asks for it; exits 0
// when the data was dropped with one log line.
void allocateBeyondTheCap()
{
    WeftTest::LogCapture log;
    CvxMatrixXd out = CvxMatrixXd::Constant(2, 2, 7.0);
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    const rlim_t cap = pages * 4096 + (rlim_t(128) << 20);
    const rlimit limit{cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(2);
    const bool accepted = zeroMatrixFromData(out, 8192, 8192, "reader");
    const auto texts = log.texts();
    const bool logged = texts.size() == 1 && texts[0].rfind("[reader] ", 0) == 0;
    std::_Exit(!accepted && out == CvxMatrixXd::Constant(2, 2, 7.0) && logged ? 0 : 1);
}

// In a child process, which alone has the cap.
TEST(DataSizedMatrixTest, AllocationFailureDropsTheDataWithOneLogLine)
{
    EXPECT_EXIT(allocateBeyondTheCap(), ::testing::ExitedWithCode(0), "");
}

} // namespace
