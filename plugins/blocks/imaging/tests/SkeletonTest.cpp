// The pass every imaging block shares, on a two-input block of the test's
// own built on it.
#include "ImagingTest/ImagePins.h"

#include "Weft/Blocks/Imaging/ImagingSkeleton.h"
#include "Weft/Core/FilterManager.h"

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

namespace
{

using namespace Weft::Blocks;

// Adds its two inputs into its held image.
class TestSum : public Weft::Core::Filter
{
public:
    TestSum() : Filter("sum", true), inA("inA", this), inB("inB", this), out("out", this) {}
    const char* getType() const override { return "TestSum"; }
    void processData() override
    {
        // Returning before either input is read leaves a lone value held, so it can pair with a
        // partner arriving on a later pass.
        if (!Imaging::allHeld(inA, inB))
            return;
        // Both inputs are consumed before the addition, so a pair that makes cv::add throw is
        // already gone and does not come back on the next pass.
        const cv::Mat& a = inA.data(true);
        const cv::Mat& b = inB.data(true);
        // The buffer comes from writable() because a reader may still share the last result's
        // pixels. The flush follows the addition, so a throw sends nothing.
        cv::add(a, b, Imaging::writable(out));
        out.flush();
    }

    ImageInputPin inA;
    ImageInputPin inB;
    ImageOutputPin out;
};

// Keeps the last image received, sharing its pixels.
class Keeper : public Weft::Core::Filter
{
public:
    Keeper() : Filter("keeper", true), in("in", this) {}
    const char* getType() const override { return "TestKeeper"; }
    void processData() override
    {
        // Set on every run, so it tells about the latest pass only; kept stays as it was when
        // nothing arrives.
        received = in.updateData();
        if (received)
            kept = in.data(true);
    }

    ImageInputPin in;
    CvMatDeriv_3_1_0 kept;
    bool received = false;
};

// The block between two sources and a keeper in the harness's flow.
class SkeletonTest : public ::testing::Test
{
protected:
    SkeletonTest() : harness(ImagingTest::Plugin), sourceA("sourceA"), sourceB("sourceB")
    {
        // The flow works with filters that are members of this fixture and does not own them.
        for (Weft::Core::Filter* filter :
             std::initializer_list<Weft::Core::Filter*>{&sourceA, &sourceB, &sum, &keeper})
            harness.getFlow().injectFilter(*filter);
        sourceA.out.addTarget(sum.inA);
        sourceB.out.addTarget(sum.inB);
        sum.out.addTarget(keeper.in);
    }
    // Takes the filters out before the members are destroyed, so the flow, which is destroyed last
    // as the first member declared, never holds a dead filter.
    ~SkeletonTest() override
    {
        for (Weft::Core::Filter* filter :
             std::initializer_list<Weft::Core::Filter*>{&sourceA, &sourceB, &sum, &keeper})
            harness.getFlow().extractFilter(*filter);
    }

    static CvMatDeriv_3_1_0 filled(int rows, int cols, double value)
    {
        return CvMatDeriv_3_1_0(cv::Mat(rows, cols, CV_8UC1, cv::Scalar(value)));
    }

    BlockTest::BlockHarness harness;
    BlockTest::Source<CvMatDeriv_3_1_0> sourceA;
    BlockTest::Source<CvMatDeriv_3_1_0> sourceB;
    TestSum sum;
    Keeper keeper;
};

// The 1 waits through the first pass and meets the 2 on the second, giving 3. Each input keeps its
// own time stamp, 1.0 and 2.0, though both are used in the same pass.
TEST_F(SkeletonTest, RunsOnlyWhenEveryInputHoldsAValue)
{
    sourceA.queue(filled(2, 2, 1), 1.0);
    harness.pass();
    EXPECT_FALSE(keeper.received);

    sourceB.queue(filled(2, 2, 2), 2.0);
    harness.pass();
    ASSERT_TRUE(keeper.received);
    EXPECT_TRUE(ImagingTest::sameImage(filled(2, 2, 3), keeper.kept));
    EXPECT_EQ(1.0, sum.inA.getWhen());
    EXPECT_EQ(2.0, sum.inB.getWhen());

    // Both were consumed: nothing more without new values.
    harness.pass();
    EXPECT_FALSE(keeper.received);
}

// Two rows against three make cv::add throw. The next pair gives 4 + 5 = 9, so nothing of the
// failed pair is left in the sum.
TEST_F(SkeletonTest, OpenCvFailureLeavesTheBlockWorking)
{
    sourceA.queue(filled(2, 2, 1), 1.0);
    sourceB.queue(filled(3, 2, 1), 1.0);
    EXPECT_THROW(harness.pass(), cv::Exception);

    sourceA.queue(filled(2, 2, 4), 2.0);
    sourceB.queue(filled(2, 2, 5), 2.0);
    harness.pass();
    ASSERT_TRUE(keeper.received);
    EXPECT_TRUE(ImagingTest::sameImage(filled(2, 2, 9), keeper.kept));
}

// A reader holding the last result keeps it; without one the buffer is reused.
TEST_F(SkeletonTest, WritesIntoANewBufferWhileTheOldOneIsShared)
{
    sourceA.queue(filled(2, 2, 1), 1.0);
    sourceB.queue(filled(2, 2, 1), 1.0);
    harness.pass();
    const uchar* first = sum.out.data().data;
    // A second reference to the first result. It outlasts keeper.kept, which the next pass
    // replaces, and keeps the memory allocated, so the address comparison below cannot be fooled
    // by a freed block being handed out again.
    const CvMatDeriv_3_1_0 held = keeper.kept;

    sourceA.queue(filled(2, 2, 5), 2.0);
    sourceB.queue(filled(2, 2, 5), 2.0);
    harness.pass();
    EXPECT_NE(first, sum.out.data().data);
    EXPECT_TRUE(ImagingTest::sameImage(filled(2, 2, 2), held));
    EXPECT_TRUE(ImagingTest::sameImage(filled(2, 2, 10), keeper.kept));

    // Drops the keeper's share of the second result, so the output can write the third one into
    // the same memory. The first buffer is still shared by held and plays no part here.
    keeper.kept.release();
    const uchar* second = sum.out.data().data;
    sourceA.queue(filled(2, 2, 7), 3.0);
    sourceB.queue(filled(2, 2, 7), 3.0);
    harness.pass();
    EXPECT_EQ(second, sum.out.data().data);
}

} // namespace
