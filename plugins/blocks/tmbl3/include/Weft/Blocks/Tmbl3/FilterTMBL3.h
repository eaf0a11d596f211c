// The internal Tumblet 3 block: streams up to 16 generation-3 pods through
// the radio controller, one pin group per listed pod, sets their sensor
// ranges at every start, reads and writes their calibration, and copies it
// to or restores it from the pods' manufacturer area. The link, the serial
// list and the shared settings are the common pod block's. Locking as
// FilterTmblCommon.
#pragma once

#include "Tidelink/Tumblet3.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/PodBlocks/FilterTMBLBase.h"
#include "Weft/Blocks/PodBlocks/PodGroupBlock.h"
#include "Weft/Blocks/Tmbl3/PodPinGroup3.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{
namespace Tmbl3
{

class FilterTMBL3
    : public PodBlocks::PodGroupBlock<PodBlocks::FilterTMBLBase, Tidelink::Tumblet3, PodPinGroup3>
{
public:
    WEFT_BLOCK_TYPE(FilterTMBL3)

    explicit FilterTMBL3(const std::string& name);
    ~FilterTMBL3() override;

    unsigned maxPods(int frequency) const override;
    // The sensors whose calibration is marked to be read, pod by pod.
    void readCalib() override;
    // The sensors with new calibration, pod by pod.
    void writeCalib() override;
    // Checks type and firmware once per pod set and keeps each pod's sample layout.
    void configurePods() override;
    void updatePropertyAccess(bool connected, bool streaming, bool noPods) override;
    void applySensorOptions(unsigned serial) override;
    int frameMode() const override { return 1; }
    // The 22-byte payload into the pins of its slot; never talks to the radio.
    void decodeFrame(const std::string& payload) override;

    // New calibration waiting on the group's inputs, taken into its outputs;
    // the calibration outputs are flushed in any case.
    void updateCalibrationPins(PodPinGroup3& group);

protected:
    void podsFollowed() override;

private:
    void onAccModeChanged();
    void onScanSensorRegistry();
    void onResetCalibToManufacturer();
    void onCopyCalibToManufacturer();
    void setSensorTypes(const std::string& types);
    // The EEPROM image's calibration of the pod into the group's outputs, the
    // accelerometer gain scaled to "Acc mode".
    void showCalibration(const Tidelink::Tumblet3EEPROM& eeprom, PodPinGroup3& group, bool acc,
                         bool mag, bool gyro);
    PodPinGroup3& groupOf(unsigned serial);
    // The factor between the stored ("4g") accelerometer gain and "Acc mode".
    double accGainFactor() const;

    Core::RangeProperty<int> _sensorIndex;
    Core::CommandProperty _resetToManufacturer;
    Core::CommandProperty _copyToManufacturer;
    Core::EnumProperty<std::string> _accMode;
    Core::EnumProperty<std::string> _magMode;
    Core::ValueProperty<bool> _gyroOn;
    Core::EnumProperty<std::string> _gyroMode;
    Core::CommandProperty _scanRegistry;
    Core::ValueProperty<std::string> _sensorTypes;
};

} // namespace Tmbl3
} // namespace Blocks
} // namespace Weft
