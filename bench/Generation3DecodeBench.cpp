// Decoding one generation-3 data frame into its pins, in the internal and
// the public Tumblet 3 block, and the heap allocations per frame (none: the
// values keep their shapes and the records are written in place).
#include "Weft/Blocks/Tmbl3/FilterTMBL3.h"
#include "Weft/Blocks/Tumblet3/FilterTumblet3.h"

#include <string>

#include "PodDecodeRig.h"

namespace
{

const std::string kEarlyPayload("\x00\x00\x00\xFF\xEF\x01\x00\x00\x20\x00\x01\xFF\xFE\x00\x03"
                                "\x00\x04\xFF\xFB\x00\x06\x0F",
                                22);

// A pod of the early layout, its outputs unlinked.
template <class Block> void BM_DecodeFrame(benchmark::State& state)
{
    PodDecodeRig<Block> rig(3, 1, 14, kEarlyPayload);
    for (auto _ : state)
        rig.block.decodeFrame(rig.nextPayload());
    countAllocations(state, [&] { rig.block.decodeFrame(rig.nextPayload()); });
}

} // namespace

BENCHMARK_TEMPLATE(BM_DecodeFrame, Weft::Blocks::Tmbl3::FilterTMBL3);
BENCHMARK_TEMPLATE(BM_DecodeFrame, Weft::Blocks::Tumblet3::FilterTumblet3);
BENCHMARK_MAIN();
