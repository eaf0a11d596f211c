// The fixed-point offset and gyroscope bias calibrations against the desktop
// online calibration and gyroscope bias blocks on the same streams: the
// committed magnetometer sphere stream and a seeded still gyroscope stream.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "CalibrationStreams.h"
#include "VectorTables.h"
#include "gyro_cal_fnm_fxp.h"
#include "rls_calibration_fxp.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

namespace
{

const char* const CalibrationPlugin = "WeftPluginCalibration-0.1.19";
constexpr double q16 = 65536.0;
// Gyroscope input: 2^30 for 2000 dps.
constexpr double dps = 1073741824.0 / 2000;

TEST(FxpAlgoCalibrationBackToBack, magnetometerOffsetAgreesWithTheOnlineCalibrationBlock)
{
    RlsCalibrationFxp calibration;
    std::memset(&calibration, 0, sizeof calibration);
    // Init comes before the magnetometer defaults are written into param, so that it can't
    // overwrite them.
    RlsCalibrationFxp_Init(&calibration, nullptr, 40000);
    RlsCalibrationFxp_SetDefaultParamMag(calibration.param, 40000);
    int32_t offset[3] = {}, accuracy = 0;
    CvxMatrixXd stream(fxpMagSphereStreamCount, 3);
    for (int32_t i = 0; i < fxpMagSphereStreamCount; ++i)
    {
        RlsCalibrationFxp_UpdateUncalibratedData(&calibration, fxpMagSphereStream[i], 0, 0, offset,
                                                 &accuracy);
        // The block gets the same samples divided by 65536, so both sides work on identical data
        // and their offsets compare in one unit.
        for (int k = 0; k < 3; ++k)
            stream(i, k) = fxpMagSphereStream[i][k] / q16;
    }
    // Stops here unless the fixed-point side reached accuracy 3, since an offset from an
    // unfinished calibration would make the comparison meaningless.
    ASSERT_EQ(3, accuracy);

    BlockTest::BlockHarness harness(CalibrationPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterOnlineMerayo");
    // The first update loads the settings; what it carried is dropped.
    block.feed("in", CvxMatrixXd(0, 3), 1.0);
    harness.pass();
    block.feed("in", stream, 2.0);
    harness.pass();
    ASSERT_TRUE(block.output("Offset"));
    const CvxMatrixXd& desktop = block.output("Offset")->value;
    ASSERT_EQ(3, desktop.size());
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(desktop(k), offset[k] / q16, 2.0) << "axis " << k;
}

TEST(FxpAlgoCalibrationBackToBack, gyroscopeBiasAgreesWithTheDesktopBiasBlock)
{
    const std::array<double, 3> truth = {0.5, -0.5, 1.0};
    const double noise = 0.05;
    const double period = 0.005;
    GyroCalFnmFxp calibration;
    GyroCalFnmFxp_Init(&calibration);
    // In microseconds, matching the 0.005 s period that spaces the block's timestamps; the 2000
    // samples span 10 s.
    GyroCalFnmFxp_SetSamplingPeriod(calibration.param, 5000);
    BlockTest::BlockHarness harness(CalibrationPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterBiasGyro_v2");
    FxpNoise random;
    fxp_noise_start(&random, 27107);
    for (int i = 0; i < 2000; ++i)
    {
        int32_t sample[3];
        // In the input scale, a truth of 0.5 dps becomes 268435 and the noise argument of 0.05 dps
        // becomes 26844.
        for (int k = 0; k < 3; ++k)
            sample[k] = static_cast<int32_t>(std::lround(truth[k] * dps)) +
                        fxp_noise_next(&random, static_cast<int32_t>(std::lround(noise * dps)));
        GyroCalFnmFxp_UpdateData(&calibration, sample, 0);
        // Dividing the quantised sample, noise included, gives the block the values the
        // fixed-point side saw rather than the ideal ones.
        block.feed("3g", BlockTest::m({sample[0] / dps, sample[1] / dps, sample[2] / dps}),
                   i * period);
        harness.pass();
    }
    ASSERT_EQ(3, calibration.record.accuracy);
    ASSERT_TRUE(block.output("3bias"));
    const CvxMatrixXd& desktop = block.output("3bias")->value;
    for (int k = 0; k < 3; ++k)
    {
        const double bias = calibration.record.bias[k] / dps;
        EXPECT_NEAR(truth[k], bias, 0.02) << "axis " << k;
        // The block is held to the fixed-point bias, not to the truth, so it may lie up to 0.04
        // dps from the truth.
        EXPECT_NEAR(desktop(k), bias, 0.02) << "axis " << k;
    }
}

} // namespace
