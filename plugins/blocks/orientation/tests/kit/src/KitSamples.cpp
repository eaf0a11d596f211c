// Prints the kit's default trajectory, or with "turns" the fusion scenario,
// or with "quiet" the default one with the gyrometer noise of a sensor hub's
// gyroscope (0.03 dps, a tenth of the kit's), one sample a line: t, gyro, acc, mag, truth (w, x, y, z), for the model
// scripts of the tests.
#include "OrientationTestKit/Trajectory.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    OrientationTestKit::Options options;
    if (argc > 1)
    {
        if (std::strcmp(argv[1], "turns") == 0)
            options = OrientationTestKit::turnsScenario();
        else if (std::strcmp(argv[1], "quiet") == 0)
            options.gyroNoise /= 10;
        else
        {
            std::fprintf(stderr, "unknown trajectory '%s' (known: turns, quiet)\n", argv[1]);
            return 2;
        }
    }
    const OrientationTestKit::Trajectory trajectory(options);
    for (const OrientationTestKit::Sample& s : trajectory.samples())
        std::printf("%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g "
                    "%.17g %.17g\n",
                    s.t, s.gyro.x(), s.gyro.y(), s.gyro.z(), s.acc.x(), s.acc.y(), s.acc.z(),
                    s.mag.x(), s.mag.y(), s.mag.z(), s.truth.w(), s.truth.x(), s.truth.y(),
                    s.truth.z());
    return 0;
}
