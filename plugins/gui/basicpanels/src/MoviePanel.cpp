/*
 * Holds the path of the movie that its widget view plays. A new default movie is copied to
 * _currentMovie, whose callback then reports the change to the panel base.
 */
#include "Bench/MoviePanel.h"

#include "Bench/MovieWidgetPanelView.h"

namespace Bench
{

MoviePanel::MoviePanel(const std::string& name) : PanelBase(name)
{
    // Set before the validator exists, so this value does not reach onDefaultMovie.
    _defaultMovie.set(std::string());
    _defaultMovie.setValidator(
        Weft::Core::ValueProperty<std::string>::Validator(this, &MoviePanel::onDefaultMovie));
    _currentMovie.setCallback(Weft::Core::AbstractProperty::ChangeCallback(
        static_cast<PanelBase*>(this), &PanelBase::onPropertyChanged));
    _currentMovie.setSerializable(false);
}

MoviePanel::~MoviePanel() = default;

WidgetPanelView* MoviePanel::createWidgetView()
{
    return new MovieWidgetPanelView(this, nullptr);
}

void MoviePanel::onDefaultMovie(const std::string& path)
{
    _currentMovie.set(path);
}

} // namespace Bench
