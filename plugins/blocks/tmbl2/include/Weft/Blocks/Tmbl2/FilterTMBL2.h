// The Tumblet 2 block: streams up to 16 generation-2 pods through the radio
// controller, one pin group per listed pod, and reads and writes the pods'
// calibration. The link, the serial list and the shared settings are the
// common pod block's. Locking as FilterTmblCommon.
#pragma once

#include "Tidelink/Tumblet2.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/PodBlocks/FilterTMBLBase.h"
#include "Weft/Blocks/PodBlocks/PodGroupBlock.h"
#include "Weft/Blocks/Tmbl2/PodPinGroup2.h"

#include <memory>
#include <vector>

namespace Weft
{
namespace Blocks
{
namespace Tmbl2
{

class FilterTMBL2
    : public PodBlocks::PodGroupBlock<PodBlocks::FilterTMBLBase, Tidelink::Tumblet2, PodPinGroup2>
{
public:
    WEFT_BLOCK_TYPE(FilterTMBL2)

    explicit FilterTMBL2(const std::string& name);
    ~FilterTMBL2() override;

    // 16 up to 100 Hz, 8 above.
    unsigned maxPods(int frequency) const override;
    void readCalib() override;
    void writeCalib() override;
    void configurePods() override;
    int frameMode() const override { return 0; }
    // The 16-byte payload straight into the pins' values, then flushed.
    void decodeFrame(const std::string& payload) override;

    // New calibration waiting on the group's inputs, taken into its outputs;
    // the calibration outputs are flushed in any case.
    void updateCalibrationPins(PodPinGroup2& group);
};

} // namespace Tmbl2
} // namespace Blocks
} // namespace Weft
