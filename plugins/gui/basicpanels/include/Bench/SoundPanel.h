// "Sound": plays the sound file of the range its input lies in, or the
// default sound, once for every value taken: on range entry the new sound,
// on range exit the sound that was current until then.
#pragma once

#include "Bench/RangedValues.h"
#include "Bench/TimerPanelBase.h"

#include "QtUtil/RangeListProperties.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/EnumEnumProperty.h"

namespace Bench
{

class SoundPanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "Sound";

    enum TriggerMode
    {
        OnRangeEntry,
        OnRangeExit
    };

    explicit SoundPanel(const std::string& name);
    ~SoundPanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    GraphicPanelView* createGraphicView() override;
    void clearInputs() override { _input.clearData(); }

private:
    void trigger(const std::string& sound);
    void playCurrent();

    Weft::Core::InputPin<CvxMatrixXd> _input{"input#1", this};
    Weft::Core::EnumEnumProperty<TriggerMode, std::string> _triggerMode{"TriggerMode",
                                                                        &properties()};
    RangedValues<QtUtil::SoundRangeListProperty, Weft::Core::ValueProperty<std::string>> _sounds;
    Weft::Core::CommandProperty _playSound{"PlaySound", &properties()};
};

} // namespace Bench
