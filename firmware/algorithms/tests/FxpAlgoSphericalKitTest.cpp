// The fusion on the kit's synthetic trajectory: still, slow turns, fast
// turns, still, with seeded noise and a constant gyroscope bias; at the kit's
// 100 Hz, and through the stream runner on the recorded 50 Hz stream.
#include "FusionStream.h"
#include "SphericalKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

using SphericalKit::angle;
using SphericalKit::bodyOf;
using SphericalKit::degrees;

const Eigen::Vector3d InertialNorth(0, 1, 0), InertialUp(0, 0, 1);

struct Deviations
{
    double gameTilt = 0, fullHeading = 0, geomagneticHeading = 0;

    // Body-frame up and north of the truth (body to reference) against those
    // of each output.
    void add(double t, const Eigen::Quaterniond& truth, const InterfaceOrientation& out)
    {
        if (t < 10)
            return;
        const Eigen::Vector3d trueUp = truth.conjugate() * OrientationTestKit::up();
        const Eigen::Vector3d trueNorth = truth.conjugate() * SphericalKit::kitNorth();
        gameTilt = std::max(gameTilt, angle(bodyOf(out.game, InertialUp), trueUp));
        fullHeading = std::max(fullHeading, angle(bodyOf(out.full, InertialNorth), trueNorth));
        // The means lag the turns: the geomagnetic orientation is checked once
        // they have settled after the motion.
        if (t >= 39)
            geomagneticHeading = std::max(geomagneticHeading,
                                          angle(bodyOf(out.geomagnetic, InertialNorth), trueNorth));
    }

    void expectWithinBounds() const
    {
        EXPECT_LT(gameTilt * degrees, 3.0);
        EXPECT_LT(fullHeading * degrees, 5.0);
        EXPECT_LT(geomagneticHeading * degrees, 5.0);
    }
};

TEST(FxpAlgoSphericalKit, followsTheTrajectoryAndHoldsTheFrameOffsetWhileStill)
{
    const OrientationTestKit::Trajectory trajectory(OrientationTestKit::turnsScenario());
    SphericalFxp fusion;
    SphericalFxp_Init(&fusion);
    // Stillness bounds above the wander of the kit's still means.
    SphericalFxp_SetCustomParamAcc(&fusion.params, 10000, 6710886, 20, 32768, 5);
    SphericalFxp_SetCustomParamMag(&fusion.params, 10000, 6710886, 20, 0x10000, 0x40000000, 2,
                                   5000000, 5000, -1, -1, -1);
    Deviations deviations;
    double firstHeld = -1, releasedAt = -1, heldAgainAt = -1;
    for (const OrientationTestKit::Sample& s : trajectory.samples())
    {
        SphericalKit::feed(fusion, s);
        const bool held = fusion.state.word[SPH_FRAME_OFFSET_HELD] != 0;
        if (held && firstHeld < 0)
            firstHeld = s.t;
        if (!held && firstHeld >= 0 && releasedAt < 0)
            releasedAt = s.t;
        if (held && releasedAt >= 0 && heldAgainAt < 0)
            heldAgainAt = s.t;
        deviations.add(s.t, s.truth, fusion.output);
    }
    deviations.expectWithinBounds();
    // Taken after the stillness time of the first still part, released when
    // the turns start at 8 s, taken again in the last still part.
    EXPECT_GE(firstHeld, 5.0);
    EXPECT_LT(firstHeld, 8.0);
    EXPECT_GE(releasedAt, 8.0);
    EXPECT_LT(releasedAt, 9.0);
    EXPECT_GE(heldAgainAt, 43.0);
}

TEST(FxpAlgoSphericalKit, recordedStreamFollowsItsCheckpoints)
{
    const FxpFusionStream& stream = fxpTurnsStream;
    std::vector<InterfaceOrientation> records;
    fxp_run_fusion_stream(
        &stream,
        [](void* context, int32_t index, const InterfaceOrientation* record)
        {
            auto* all = static_cast<std::vector<InterfaceOrientation>*>(context);
            ASSERT_EQ(index, static_cast<int32_t>(all->size()));
            all->push_back(*record);
        },
        &records);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(stream.count));
    ASSERT_GE(stream.checkpointCount, 60);
    Deviations deviations;
    for (int32_t c = 0; c < stream.checkpointCount; ++c)
    {
        const FxpFusionCheckpoint& mark = stream.checkpoints[c];
        const Eigen::Quaterniond truth(mark.truth[0], mark.truth[1], mark.truth[2],
                                       mark.truth[3]);
        deviations.add(stream.samples[mark.sample].time * 1e-6, truth.normalized(),
                       records[mark.sample]);
    }
    deviations.expectWithinBounds();
}

} // namespace
