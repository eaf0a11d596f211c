// The Pointing panel fed by a real flow: which values add a point to the
// grid window's trail, the trail's length, ticks without data, the window's
// right click and keys, and a screenshot of the window with a trail.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PointingScreen.h"
#include "Bench/WidgetPanelView.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;

class PointingPanelTest : public ::testing::Test
{
protected:
    PointingPanelTest()
    {
        plugin = project.loadPanels("PointingPanels", "3.6.0-dev1");
        panel = project.addPanel("Pointing", "pointing");
        PanelTestProject::holdTimer(panel);
        feeder = project.addFeeder("Feeder");
        project.feed(feeder, panel, "in");
        view.reset(panel->getInternalPanel()->createWidgetView());
        view->update(PanelBase::AllChanged);
        // The plug-in's own class: the test's copy has another meta-object.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (QString(window->metaObject()->className()) == "Bench::PointingScreen")
                screen = static_cast<PointingScreen*>(window);
    }

    void send(const std::string& matrix)
    {
        PanelTestProject::queue(feeder, matrix);
        project.runPass();
        PanelTestProject::tick(panel);
    }

    PanelTestProject project{"PointingPanelTest"};
    PanelPluginElement* plugin = nullptr;
    PanelElement* panel = nullptr;
    FilterElement* feeder = nullptr;
    std::unique_ptr<WidgetPanelView> view;
    PointingScreen* screen = nullptr;
};

TEST_F(PointingPanelTest, BackgroundAndButton)
{
    EXPECT_TRUE(plugin->getDefaultStylesheet().empty());
    EXPECT_EQ(QImage(":/PointingScreen/Background").size(), QSize(1920, 1200));
    auto* button = view->getWidget()->findChild<QPushButton*>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "Show grid");
}

TEST_F(PointingPanelTest, OnlyFiniteOneByTwoValuesAddPoints)
{
    ASSERT_TRUE(screen);
    send("1 2 10.9 -0.5");
    ASSERT_EQ(screen->trail().size(), 1);
    EXPECT_EQ(screen->trail()[0], QPoint(10, 0));
    for (const char* ignored : {"2 1 5 6", "1 3 1 2 3", "0 0", "1 2 nan 4", "1 2 3 inf"})
    {
        send(ignored);
        EXPECT_EQ(screen->trail().size(), 1) << ignored;
    }
    // Outside the int range: clamped, not undefined.
    send("1 2 1e12 -1e12");
    ASSERT_EQ(screen->trail().size(), 2);
    EXPECT_EQ(screen->trail()[1], QPoint(2147483647, -2147483647 - 1));
    // A tick without new data adds nothing.
    PanelTestProject::tick(panel);
    EXPECT_EQ(screen->trail().size(), 2);
}

TEST_F(PointingPanelTest, SeventeenthPointPushesOutTheFirst)
{
    ASSERT_TRUE(screen);
    for (int i = 0; i < 17; ++i)
        send("1 2 " + std::to_string(i) + " " + std::to_string(2 * i));
    ASSERT_EQ(screen->trail().size(), 16);
    EXPECT_EQ(screen->trail().front(), QPoint(1, 2));
    EXPECT_EQ(screen->trail().back(), QPoint(16, 32));
}

TEST_F(PointingPanelTest, RightClickHidesTheWindowEscapeDoesNotAndTheTrailStays)
{
    ASSERT_TRUE(screen);
    view->getWidget()->findChild<QPushButton*>()->click();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->isFullScreen());
    send("1 2 300 200");
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_TRUE(screen->isVisible());
    QTest::mouseClick(screen, Qt::LeftButton);
    EXPECT_TRUE(screen->isVisible());
    QTest::mouseClick(screen, Qt::RightButton);
    EXPECT_FALSE(screen->isVisible());
    send("1 2 320 220");
    view->getWidget()->findChild<QPushButton*>()->click();
    EXPECT_EQ(screen->trail().size(), 2);
}

TEST_F(PointingPanelTest, ScreenshotOfTheGridWithATrail)
{
    ASSERT_TRUE(screen);
    screen->resize(960, 600);
    for (int i = 0; i < 16; ++i)
        screen->onMotion(300 + 20 * i, 300 + int(80 * std::sin(i * 0.5)));
    QImage shot(screen->size(), QImage::Format_RGB32);
    screen->render(&shot);
    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    EXPECT_TRUE(shot.save(QString(SCREENSHOT_FOLDER) + "/pointing-panel.png"));
    // The centre of the picture (the orange cross) sits at the window's centre.
    EXPECT_EQ(QColor(shot.pixel(480, 300)), QColor(0xff, 0x6c, 0x22));
    // The trail's first point is covered by its blue stroke.
    EXPECT_GT(QColor(shot.pixel(300, 300)).blue(), 200);
}

} // namespace
} // namespace Bench
