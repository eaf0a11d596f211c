/*
 * Looks up a sound for the first element of the input and plays it as the trigger mode demands.
 * processData passes the sound it found, or the default, to trigger, which sets the current sound
 * and executes _playSound; the callback playCurrent then plays whatever is current at that moment.
 * The order of those two steps is the whole difference between the modes.
 */
#include "Bench/SoundPanel.h"

#include "Bench/IconGraphicPanelView.h"
#include "Bench/IconWidgetPanelView.h"
#include "Bench/SoundPlayer.h"

#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

#include <QString>

namespace Bench
{

SoundPanel::SoundPanel(const std::string& name)
    : TimerPanelBase(name, 50),
      _sounds(properties(), "Sound",
              Weft::Core::AbstractProperty::ChangeCallback(this, &SoundPanel::onPropertyChanged))
{
    _input.setIsBlocking(false);
    _triggerMode.addChoice("On range entry");
    _triggerMode.addChoice("On range exit");
    _triggerMode.set(OnRangeEntry);
    _sounds.list.set({{"", 0, 0.9}});
    _playSound.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &SoundPanel::playCurrent));
}

SoundPanel::~SoundPanel() = default;

void SoundPanel::processData()
{
    double v = 0.0;
    if (!takeFirstElement(_input, v))
        return;
    const auto ranges = _sounds.list.get();
    const std::string* sound = _sounds.find(ranges, v);
    trigger(sound ? *sound : _sounds.defaultValue.get());
}

void SoundPanel::trigger(const std::string& sound)
{
    // A sound that fails must not stop the panel's ticks; the failure is logged.
    try
    {
        if (_triggerMode.get() == OnRangeExit)
        {
            // Plays before it stores: if a.wav is current and b.wav was found, a.wav is heard and
            // b.wav waits for the next trigger. Should playing throw, the current sound stays as
            // it was.
            _playSound.execute();
            _sounds.currentValue.set(sound);
        }
        else
        {
            _sounds.currentValue.set(sound);
            _playSound.execute();
        }
    }
    catch (const Poco::Exception& e)
    {
        // Reached for Poco exceptions only; other types pass on to the caller.
        Weft::Core::Weft::logger().error("Sound panel " + getName() + ": " + e.displayText());
    }
}

void SoundPanel::playCurrent()
{
    const std::string sound = _sounds.currentValue.get();
    // An empty name stands for silence, so the player is not called for it.
    if (!sound.empty())
        SoundPlayer::current().play(QString::fromStdString(sound));
}

WidgetPanelView* SoundPanel::createWidgetView()
{
    return new IconWidgetPanelView(this, ":/Bench/Sound", nullptr);
}

GraphicPanelView* SoundPanel::createGraphicView()
{
    return new IconGraphicPanelView(this, ":/Bench/Sound", nullptr);
}

} // namespace Bench
