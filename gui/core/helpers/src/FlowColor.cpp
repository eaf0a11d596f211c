/*
 * Picks a flow colour whose hue stands apart from those of the project's flows, with the
 * saturation and value of the default colour in the settings.
 */
#include "Bench/ElementNames.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/Settings.h"
#include "QtUtil/ColorText.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Bench
{
namespace ElementHelpers
{

QColor findFilterManagerColor()
{
    const QColor base = Settings::instance().get_colors_defaultFilterManager();
    std::vector<int> hues;
    if (const Project* project = Project::instancePtr())
        for (const FilterManagerElement* flow : project->getFilterManagers())
        {
            QColor color;
            Weft::Core::PropertyTextForm<QColor>::read(flow->getPropertyValue("Color"), color);
            // Only flows that resemble the default colour compete for a hue: with a default
            // saturation of 200, a flow at 90 differs by 110 and is ignored.
            if (std::abs(color.hsvSaturation() - base.hsvSaturation()) < 100 &&
                std::abs(color.value() - base.value()) < 100)
                hues.push_back(color.hsvHue());
        }
    if (hues.empty())
        return base;
    // The double modulo brings any hue into 0 to 359, so 490 becomes 130 and -1 becomes 359.
    auto withHue = [&base](int hue)
    { return QColor::fromHsv(((hue % 360) + 360) % 360, base.hsvSaturation(), base.value(), 255); };
    if (hues.size() == 1)
        return withHue(hues.front() + 150);
    // The middle of the widest gap between the hues round the circle.
    std::sort(hues.begin(), hues.end());
    // Repeating the first hue one turn later closes the circle. Hues 10, 100 and 200 get 370
    // added; the widest gap is then 200 to 370, and 285 is chosen.
    hues.push_back(hues.front() + 360);
    int chosen = hues.front();
    int widest = 0;
    for (size_t i = 1; i < hues.size(); ++i)
    {
        const int gap = hues[i] - hues[i - 1];
        if (gap > widest)
        {
            widest = gap;
            chosen = gap >= 300 ? hues[i - 1] + 150 : hues[i - 1] + gap / 2;
        }
    }
    return withHue(chosen);
}

} // namespace ElementHelpers
} // namespace Bench
