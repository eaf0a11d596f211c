// "Movie": plays an animated image file on a slide with the file's own frame
// delays and loop count. DefaultMovie is saved; CurrentMovie is what plays
// now (a script may change it without touching the saved one). No pins. GUI
// thread only.
#pragma once

#include "Bench/PanelBase.h"

#include <string>

namespace Bench
{

class MoviePanel : public PanelBase
{
public:
    static constexpr const char* TypeName = "Movie";

    explicit MoviePanel(const std::string& name);
    ~MoviePanel() override;

    void processData() override {}
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;

    std::string getCurrentMovie() const { return _currentMovie.get(); }

private:
    void onDefaultMovie(const std::string& path);

    Weft::Core::ValueProperty<std::string> _defaultMovie{"DefaultMovie", &properties()};
    Weft::Core::ValueProperty<std::string> _currentMovie{"CurrentMovie", &properties()};
};

} // namespace Bench
