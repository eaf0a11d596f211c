// The busy indicator: the spoke geometry for small and large sizes, read
// back from the pixels it paints, and its timer states.
#include "ProgressIndicator.h"

#include <QCoreApplication>
#include <QImage>
#include <QTimerEvent>

#include <gtest/gtest.h>

namespace
{

struct SpokeGeometry
{
    int length = 0;
    int width = 0;
    bool roundedTip = false;
};

// The indicator painted at angle 0 into a transparent image.
QImage paintIndicator(ProgressIndicator& indicator, int size)
{
    indicator.resize(size, size);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    indicator.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

bool isTransparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// Spoke 0 points straight up from the centre and is the only opaque one;
// its right edge has spoke 11, the faintest, beside it, so the run of
// opaque pixels down that column is the spoke alone.
SpokeGeometry measureTopSpoke(const QImage& image)
{
    const int centre = (image.width() - 1) / 2;
    const auto opaque = [&](int x, int y) { return qAlpha(image.pixel(x, y)) >= 128; };
    int right = centre;
    while (right + 1 < image.width() && opaque(right + 1, 1))
        ++right;
    int left = right;
    while (left > 0 && opaque(left - 1, 1))
        --left;
    SpokeGeometry spoke;
    spoke.width = right - left + 1;
    while (spoke.length < image.height() && opaque(right, spoke.length))
        ++spoke.length;
    spoke.roundedTip = qAlpha(image.pixel(left, 0)) < 250 && qAlpha(image.pixel(left, 1)) == 255;
    return spoke;
}

TEST(ProgressIndicatorTest, SpokeGeometryFollowsTheSize)
{
    struct Case
    {
        int size;
        int length;
        int width;
    };
    // 0.35 of the length up to 32 pixels, 0.23 above.
    const Case cases[] = {{20, 6, 2}, {32, 9, 3}, {33, 10, 2}, {40, 11, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        ProgressIndicator indicator;
        indicator.startAnimation();
        const SpokeGeometry spoke = measureTopSpoke(paintIndicator(indicator, c.size));
        EXPECT_EQ(c.length, spoke.length);
        EXPECT_EQ(c.width, spoke.width);
        EXPECT_TRUE(spoke.roundedTip);
    }
}

TEST(ProgressIndicatorTest, EachTickTurnsThirtyDegreesAndWraps)
{
    ProgressIndicator indicator;
    indicator.startAnimation();
    QTimerEvent tick(0);
    for (int i = 0; i < 11; ++i)
        QCoreApplication::sendEvent(&indicator, &tick);
    EXPECT_EQ(330, indicator.angle());
    QCoreApplication::sendEvent(&indicator, &tick);
    EXPECT_EQ(0, indicator.angle());
    // A second start only turns it back.
    QCoreApplication::sendEvent(&indicator, &tick);
    indicator.startAnimation();
    EXPECT_EQ(0, indicator.angle());
    EXPECT_TRUE(indicator.isAnimated());
}

TEST(ProgressIndicatorTest, DelayChangesKeepTheTimerState)
{
    ProgressIndicator indicator;
    EXPECT_EQ(100, indicator.property("delay").toInt());
    indicator.setAnimationDelay(40);
    EXPECT_FALSE(indicator.isAnimated());
    EXPECT_EQ(40, indicator.animationDelay());

    indicator.startAnimation();
    indicator.setProperty("delay", 250);
    EXPECT_TRUE(indicator.isAnimated());
    EXPECT_EQ(250, indicator.animationDelay());
    indicator.stopAnimation();
    EXPECT_FALSE(indicator.isAnimated());
}

TEST(ProgressIndicatorTest, StoppedIndicatorIsBlankUnlessToldOtherwise)
{
    ProgressIndicator indicator;
    EXPECT_EQ(QSize(20, 20), indicator.sizeHint());
    EXPECT_EQ(Qt::NoFocus, indicator.focusPolicy());
    EXPECT_TRUE(isTransparent(paintIndicator(indicator, 20)));

    indicator.startAnimation();
    EXPECT_FALSE(isTransparent(paintIndicator(indicator, 20)));
    indicator.stopAnimation();
    EXPECT_TRUE(isTransparent(paintIndicator(indicator, 20)));

    indicator.setProperty("displayedWhenStopped", true);
    indicator.setProperty("color", QColor(Qt::red));
    const QImage frozen = paintIndicator(indicator, 20);
    EXPECT_EQ(QColor(Qt::red).rgb() & 0xffffff, frozen.pixel(9, 2) & 0xffffff);
    EXPECT_EQ(255, qAlpha(frozen.pixel(9, 2)));
}

} // namespace
