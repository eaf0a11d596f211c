// The sensor part of a pod's data-frame payload (bytes 3 onward), from the
// words the pod sends: generation 2 sends six 16-bit words, generations 3 and
// 4 nine, each high byte first, then the status byte (bit 0 button, bits 1..3
// battery code). What a block must decode from them is in payload_table.csv,
// made by make_payload_table.py, never by this code.
#pragma once

#include <string>
#include <vector>

namespace RadioFake
{

std::string encodeSample(int generation, const std::vector<int>& words, bool button,
                         int batteryCode);

} // namespace RadioFake
