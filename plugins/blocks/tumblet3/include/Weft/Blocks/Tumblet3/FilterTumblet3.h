// The public Tumblet 3 block: streams up to 16 generation-3 pods through the
// radio controller with fixed sensor ranges and publishes each sensor's
// samples as Raw3DSensor records carrying the pod's calibration, which it
// only reads. The user chooses the radio channel, one of seven rates and the
// pod LED. The link, the serial list and the stream are the common pod
// block's. Locking as FilterTmblCommon.
#pragma once

#include "Tidelink/Tumblet3.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/PodBlocks/FilterTmblCommon.h"
#include "Weft/Blocks/PodBlocks/PodGroupBlock.h"
#include "Weft/Blocks/Tumblet3/RawSensorPinGroup.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/RangeProperty.h"

#include <cstdint>
#include <vector>

namespace Weft
{
namespace Blocks
{
namespace Tumblet3
{

class FilterTumblet3 : public PodBlocks::PodGroupBlock<PodBlocks::FilterTmblCommon,
                                                       Tidelink::Tumblet3, RawSensorPinGroup>
{
public:
    WEFT_BLOCK_TYPE(FilterTumblet3)

    explicit FilterTumblet3(const std::string& name);
    ~FilterTumblet3() override;

    unsigned maxPods(int frequency) const override;
    // Every pod's calibration once its group is new or another pod was read last.
    void readCalib() override;
    // The calibration is never written.
    void writeCalib() override {}
    // Checks type and firmware once per pod set, keeps each pod's sample
    // layout and sets the gyroscope noise of its kind.
    void configurePods() override;
    void updatePropertyAccess(bool connected, bool streaming, bool noPods) override;
    // The fixed ranges: 8 g, 4.0 Ga, gyroscope on at full range.
    void applySensorOptions(unsigned serial) override;
    // Also forgets the last frame published per slot.
    void resetBatteryFilters() override;
    int frameMode() const override { return 1; }
    // The 22-byte payload into the records of its slot; never talks to the radio.
    void decodeFrame(const std::string& payload) override;

protected:
    void podsFollowed() override;
    void pinsFollowed() override;

private:
    void onChannelChanged();
    void onFrequencyChanged();
    void onLedChanged(const bool& on);

    Core::RangeProperty<int> _channelProperty;
    Core::EnumProperty<std::string> _frequencyProperty;
    Core::ValueProperty<bool> _ledProperty;
    // Per slot, the extended frame number last published; 0: none yet.
    std::vector<std::int32_t> _lastFrameNumbers;
    // The pod readCalib handled last.
    std::int32_t _calibratedSerial = 0;
};

} // namespace Tumblet3
} // namespace Blocks
} // namespace Weft
