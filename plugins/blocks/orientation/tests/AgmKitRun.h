// Runs an attitude fusion block of the harness over a kit trajectory, one
// pass per sample, and keeps its "attitude" per sample.
#pragma once

#include "BlockTest/BlockHarness.h"
#include "OrientationTestKit/Trajectory.h"

#include <Eigen/Core>

#include <optional>
#include <vector>

namespace AgmKitRun
{

using Attitudes = std::vector<std::optional<Eigen::Matrix3d>>;

// The kit's trajectory without sensor noise.
inline OrientationTestKit::Trajectory noiseFree()
{
    OrientationTestKit::Options options;
    options.noise = false;
    return OrientationTestKit::Trajectory(options);
}

inline CvxMatrixXd row(const Eigen::Vector3d& v)
{
    CvxMatrixXd r(1, 3);
    r << v(0), v(1), v(2);
    return r;
}

// Blocks from generation 6 on also get "Flag Static" from the truth and,
// from 7 on, "Flag Saturation" zeros.
// The attitude the block flushed in the last pass; it must have flushed one.
inline Eigen::Matrix3d attitudeOf(const BlockTest::TestedBlock& block)
{
    return Eigen::Map<const Eigen::Matrix<double, 3, 3, Eigen::RowMajor>>(
        block.output("attitude")->value.data());
}

inline Attitudes run(BlockTest::BlockHarness& harness, BlockTest::TestedBlock& block,
                     const OrientationTestKit::Trajectory& trajectory, int generation = 5)
{
    const CvxMatrixXd unsaturated = CvxMatrixXd::Zero(1, 3);
    Attitudes attitudes;
    attitudes.reserve(trajectory.samples().size());
    for (const OrientationTestKit::Sample& s : trajectory.samples())
    {
        block.feed("3g", row(s.gyro), s.t);
        block.feed("3a", row(s.acc), s.t);
        block.feed("3m", row(s.mag), s.t);
        if (generation >= 6)
            block.feed("Flag Static", CvxMatrixXd::Constant(1, 1, s.still ? 1.0 : 0.0), s.t);
        if (generation >= 7)
            block.feed("Flag Saturation", unsaturated, s.t);
        harness.pass();
        attitudes.emplace_back();
        if (block.output("attitude"))
            attitudes.back() = attitudeOf(block);
    }
    return attitudes;
}

struct Errors
{
    // Largest error while still (t < 3 s, or t > 33 s), in degrees.
    double stillMax = 0;
    // RMS over 4 s < t < 32 s, in degrees.
    double motionRms = 0;
    // Last time the error was above the bound after the motion, or 33 s.
    double lastAbove = 0;
};

inline Errors measure(const OrientationTestKit::Trajectory& trajectory, const Attitudes& attitudes,
                      double bound)
{
    const double degrees = 180.0 / 3.141592653589793;
    Errors e;
    double sum = 0;
    int count = 0;
    e.lastAbove = 33.0;
    for (std::size_t i = 0; i < attitudes.size(); ++i)
    {
        if (!attitudes[i])
            continue;
        const double t = trajectory.samples()[i].t;
        const double error = trajectory.errorAngle(*attitudes[i], i, 0);
        if (t < 3.0 || t > 33.0)
            e.stillMax = std::max(e.stillMax, error * degrees);
        if (t > 4.0 && t < 32.0)
        {
            sum += error * error;
            ++count;
        }
        if (t > 33.0 && error > bound)
            e.lastAbove = t;
    }
    e.motionRms = count ? std::sqrt(sum / count) * degrees : 0;
    return e;
}

} // namespace AgmKitRun
