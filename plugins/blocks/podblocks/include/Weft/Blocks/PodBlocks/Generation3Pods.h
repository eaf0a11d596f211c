// What the internal and the public Tumblet 3 blocks share about
// generation-3 pods: the two sample layouts of their data frames, the
// network size a controller allows and the checks before streaming.
#pragma once

#include "Tidelink/Controller.h"
#include "Tidelink/TumbletRF.h"

#include <array>
#include <functional>
#include <map>
#include <string>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{

struct Generation3Samples
{
    std::array<double, 3> acc;
    std::array<double, 3> mag;
    std::array<double, 3> gyro;
};

// Firmware 1.x with x below 15 sends the early layout.
bool isEarlyGeneration3Layout(int major, int minor);
// The nine sensor words of a 22-byte payload (bytes 3 to 20) as x, y, z per sensor.
void decodeGeneration3Samples(const std::string& payload, bool early, Generation3Samples& out);

// 5 without a controller, with a generation-1 controller (hardware type 2)
// or controller firmware below 0.10; otherwise 16 up to 100 Hz, 8 up to
// 150 Hz and 5 above.
unsigned generation3MaxPods(Tidelink::Controller* controller, int frequency);

// A pod that answered the version check.
struct Generation3Pod
{
    unsigned serial;
    int slot;
    int type;
    int major;
    int minor;
};

// The checks before streaming, pod by pod in serial order: pods that do not
// answer, types other than 3 and 6, firmware major 15, and firmware below
// 1.12 at pod index 3 or later (thrown at once). answered(pod) runs for every
// pod that passed the last check, before the collected failures are thrown.
void checkGeneration3Pods(const std::map<unsigned, int>& slotIndex,
                          const std::map<unsigned, int>& podIndex,
                          const std::function<Tidelink::TumbletRF&(unsigned)>& pod,
                          const std::function<void(const Generation3Pod&)>& answered);

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
