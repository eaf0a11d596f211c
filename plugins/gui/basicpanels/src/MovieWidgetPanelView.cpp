/*
 * Plays the panel's current movie in a label and builds a new player only when the path changes.
 */
#include "Bench/MovieWidgetPanelView.h"

#include "Bench/MoviePanel.h"
#include "Bench/MovieWidget.h"

#include <QMovie>

namespace Bench
{

MovieWidgetPanelView::MovieWidgetPanelView(MoviePanel* panel, QWidget* parent)
    : WidgetPanelView(panel), _panel(panel), _label(new MovieWidget(parent))
{
    _label->setScaledContents(false);
    _label->setMargin(0);
    _label->setMinimumSize(0, 0);
}

MovieWidgetPanelView::~MovieWidgetPanelView()
{
    // The label still refers to the player, so the label goes first; _player is destroyed after
    // this body has run.
    if (_player)
        _player->stop();
    delete _label;
}

QWidget* MovieWidgetPanelView::getWidget() const
{
    return _label;
}

void MovieWidgetPanelView::updateView()
{
    const std::string path = _panel->getCurrentMovie();
    if (path != _loaded)
    {
        if (_player)
            _player->stop();
        auto player = std::make_unique<QMovie>(QString::fromStdString(path), QByteArray());
        _label->setMovie(player.get());
        player->start();
        // This destroys the old player, so it comes after the label has been given the new one.
        _player = std::move(player);
        _loaded = path;
    }
    WidgetPanelView::updateView();
}

} // namespace Bench
