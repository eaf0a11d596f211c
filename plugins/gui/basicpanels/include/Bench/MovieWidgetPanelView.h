// The Movie panel's view: a label playing CurrentMovie at its natural size.
// A new path replaces the player; the same path again leaves it playing. A
// file that is missing or unreadable leaves the label blank. GUI thread only.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QString>

#include <memory>
#include <string>

class QMovie;

namespace Bench
{

class MoviePanel;
class MovieWidget;

class MovieWidgetPanelView : public WidgetPanelView
{
public:
    MovieWidgetPanelView(MoviePanel* panel, QWidget* parent);
    ~MovieWidgetPanelView() override;

    QWidget* getWidget() const override;
    QWidget* getWidget() { return static_cast<const MovieWidgetPanelView*>(this)->getWidget(); }
    const QMovie* player() const { return _player.get(); }

protected:
    void updateView() override;

private:
    MoviePanel* _panel;  // not owned
    MovieWidget* _label; // owned
    std::string _loaded; // the path the player plays
    std::unique_ptr<QMovie> _player;
};

} // namespace Bench
