// The colour of a new flow keeps away from the hues of the project's flows
// that look like the default flow colour.
#include "Bench/ElementNames.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/Settings.h"
#include "Bench/Testing/TestProject.h"
#include "QtUtil/ColorText.h"

#include <gtest/gtest.h>

#include <vector>

namespace Bench
{
namespace
{

// Builds a fresh project for each case, gives its flows their colours and compares the colour
// found for the next flow with an expected hue. That hue is the middle of the widest gap on the
// circle of 360, as in 120 + (360 - 120) / 2 = 240 for flows at 0, 90 and 120. For gaps of 300 or
// more the step stays at 150, so flows at 0 and 10 give 10 + 150 = 160. The default colour has to
// be in the settings before the search, which measures likeness against it.
struct HueCase
{
    const char* label;
    std::vector<QColor> flows;
    int expectedHue; // -1: the default colour itself
};

TEST(FlowColorTest, NewFlowTakesTheWidestGapBetweenHues)
{
    const QColor base = QColor::fromHsv(212, 124, 213);
    // Keeps the saturation and value of the default, so these flows differ from it in hue alone;
    // light grey has no saturation and therefore does not count as alike.
    auto hue = [&base](int h) { return QColor::fromHsv(h, base.hsvSaturation(), base.value()); };
    const HueCase cases[] = {
        {"no flow", {}, -1},
        {"one flow", {hue(10)}, 160},
        {"equal gaps: the first wins", {hue(0), hue(180)}, 90},
        {"a gap of 300 or more", {hue(0), hue(10)}, 160},
        {"unlike flows are left out", {hue(10), QColor(Qt::lightGray)}, 160},
        {"three flows", {hue(0), hue(90), hue(120)}, 240},
    };
    for (const HueCase& c : cases)
    {
        Testing::TestProject project("BenchFlowColorTest");
        Settings::instance().set_colors_defaultFilterManager(base);
        int index = 0;
        for (const QColor& color : c.flows)
        {
            std::string text;
            Weft::Core::PropertyTextForm<QColor>::write(color, text);
            project->createFilterManager(QString("Flow%1").arg(++index))
                ->setProperty("Color", text);
        }
        const QColor chosen = ElementHelpers::findFilterManagerColor();
        if (c.expectedHue < 0)
            EXPECT_EQ(base, chosen) << c.label;
        else
            EXPECT_EQ(QColor::fromHsv(c.expectedHue, base.hsvSaturation(), base.value()), chosen)
                << c.label;
    }
}

} // namespace
} // namespace Bench
