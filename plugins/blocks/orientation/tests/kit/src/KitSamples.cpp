// Prints the kit's default trajectory, one sample a line: t, gyro, acc, mag,
// truth (w, x, y, z), for the model scripts of the tests folder.
#include "OrientationTestKit/Trajectory.h"

#include <cstdio>

int main()
{
    const OrientationTestKit::Trajectory trajectory;
    for (const OrientationTestKit::Sample& s : trajectory.samples())
        std::printf("%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g "
                    "%.17g %.17g\n",
                    s.t, s.gyro.x(), s.gyro.y(), s.gyro.z(), s.acc.x(), s.acc.y(), s.acc.z(),
                    s.mag.x(), s.mag.y(), s.mag.z(), s.truth.w(), s.truth.x(), s.truth.y(),
                    s.truth.z());
    return 0;
}
