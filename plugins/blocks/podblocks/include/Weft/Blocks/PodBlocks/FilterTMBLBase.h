// The settings every pod generation shares: radio channel, sampling
// frequency, pod options and maintenance commands, the protocol log file and
// the four information texts, with the rules of when each may change.
// Locking as FilterTmblCommon.
#pragma once

#include "Weft/Blocks/PodBlocks/FilterTmblCommon.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/StringProperty.h"

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{

class FilterTMBLBase : public FilterTmblCommon
{
public:
    ~FilterTMBLBase() override;

    void updatePropertyAccess(bool connected, bool streaming, bool noPods) override;
    void refreshPropertyAccess() override;

protected:
    explicit FilterTMBLBase(const std::string& name);

    int frequencyProperty() const { return _frequencyProperty.get(); }

private:
    void onChannelChanged();
    void onFrequencyChanged();
    void onLedChanged(const bool& on);
    void onAutoPowerChanged(const unsigned& index);
    void onSwitchOff();
    void onAutoChannel();
    void onLogFileChanged();
    // Each information text copied back into the block's own text.
    void onPodFirmwareChanged();
    void onControllerFirmwareChanged();
    void onControllerHardwareChanged();
    void onControllerSerialChanged();
    void runReadCalib();
    void runWriteCalib();

    Core::RangeProperty<int> _channelProperty;
    Core::RangeProperty<int> _frequencyProperty;
    Core::ValueProperty<bool> _led;
    Core::EnumProperty<std::string> _autoPower;
    Core::CommandProperty _switchOff;
    Core::CommandProperty _autoChannel;
    Core::CommandProperty _readCalib;
    Core::CommandProperty _writeCalib;
    Core::FileNameProperty _logFileProperty;
    Core::StringProperty _podFirmwareProperty;
    Core::StringProperty _controllerFirmwareProperty;
    Core::StringProperty _controllerHardwareProperty;
    Core::StringProperty _controllerSerialProperty;
};

// The "LogFile" a new block starts with: the default log file when the
// protocol-log variable is "1", else empty.
std::string initialProtocolLogFile();

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
