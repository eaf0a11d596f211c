// The Tumblet 4 block: streams up to 16 generation-4 pods through the radio
// controller, one pin group per listed pod, sets their sensor options at
// every start, and reads and writes their calibration sector. The link, the
// serial list and the shared settings are the common pod block's. Locking as
// FilterTmblCommon.
#pragma once

#include "Tidelink/Tumblet4.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/PodBlocks/FilterTMBLBase.h"
#include "Weft/Blocks/PodBlocks/PodGroupBlock.h"
#include "Weft/Blocks/Tmbl4/PodPinGroup4.h"

#include <memory>
#include <vector>

namespace Weft
{
namespace Blocks
{
namespace Tmbl4
{

class FilterTMBL4
    : public PodBlocks::PodGroupBlock<PodBlocks::FilterTMBLBase, Tidelink::Tumblet4, PodPinGroup4>
{
public:
    WEFT_BLOCK_TYPE(FilterTMBL4)

    explicit FilterTMBL4(const std::string& name);
    ~FilterTMBL4() override;

    // 16 up to 100 Hz, 8 above.
    unsigned maxPods(int frequency) const override;
    // Every pod's whole calibration sector, every time.
    void readCalib() override;
    // The sector of every pod with new calibration, written whole.
    void writeCalib() override;
    void configurePods() override;
    // The three sensor options may change while not streaming, pods listed.
    void updatePropertyAccess(bool connected, bool streaming, bool noPods) override;
    void applySensorOptions(unsigned serial) override;
    int frameMode() const override { return 1; }
    // The 22-byte payload straight into the pins' values, then flushed.
    void decodeFrame(const std::string& payload) override;

    // New calibration waiting on the group's inputs, taken into its outputs;
    // the calibration outputs are flushed in any case.
    void updateCalibrationPins(PodPinGroup4& group);

private:
    Core::EnumProperty<std::string> _accMode;
    Core::ValueProperty<bool> _gyroOn;
    Core::EnumProperty<std::string> _gyroMode;
};

} // namespace Tmbl4
} // namespace Blocks
} // namespace Weft
