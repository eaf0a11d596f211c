// The README's first dashboard in the application's first run, step by step:
// a wave generator and a Butterworth filter dropped from the pool onto the
// new project's flow and linked, the filter's output shared, a scrolling plot
// dropped on the slide and fed from the shared pin; F9 runs the flows and the
// plot draws, saved and shown in the slideshow window it draws again. Then
// the README's pages: F1 opens the user documentation, the welcome page's
// guide button the hardware quick start; the page's tour keeps its bubble
// inside the window and shows the Pool. Leaves dashboard-slide.png,
// dashboard-slideshow.png and first-run-tour-step<n>[-bubble].png (run it under
// xvfb-run -a to see them drawn by a real window system).
#include "Bench/Testing/FirstRunWindow.h"

#include "Bench/CentralView.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelElement.h"
#include "Bench/PinElement.h"
#include "Bench/Project.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerDialog.h"
#include "Bench/TutorialOverlayWidget.h"
#include "Bench/WelcomeScreenHelper.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace Bench
{
namespace
{

// Pixels of a strong colour: the plot's curve, in a plot of greys.
int colouredPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            const int spread =
                std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            count += spread > 80 ? 1 : 0;
        }
    }
    return count;
}

// The plot's own pixels, where the widget shows it.
QImage plotIn(QWidget& shown, PanelElement& plot, QGraphicsScene* scene)
{
    const QImage all = shown.grab().toImage();
    if (!scene || scene->views().isEmpty())
        return all;
    QGraphicsView* view = scene->views().front();
    const QRect area =
        view->mapFromScene(QRectF(plot.getPosition(), plot.getSize())).boundingRect();
    const QPoint origin = view->viewport()->mapTo(&shown, area.topLeft());
    return all.copy(QRect(origin, area.size()));
}

// The documents the desktop would open.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList files;

public slots:
    void open(const QUrl& url) { files << QFileInfo(url.toLocalFile()).fileName(); }
};

class FirstDashboardEndToEndTest : public ::testing::Test
{
protected:
    FirstDashboardEndToEndTest()
    {
        window.resize(1600, 1000);
        window.show();
        QCoreApplication::processEvents();
    }

    ~FirstDashboardEndToEndTest() override { press(false); }

    // F9: the action checks or unchecks "started", then runs its command.
    void press(bool start)
    {
        window.set_started(start);
        window.onActionStartStopTriggered();
    }

    Testing::FirstRunWindow run{"FirstDashboardEndToEndTest", {"WeftPluginSignalProcessing"}};
    MainWindow& window = run.window();
    QTemporaryDir mine;
};

TEST_F(FirstDashboardEndToEndTest, TheReadmeWalkThroughDrawsTheFilteredSine)
{
    Project& project = *window.getProject();
    FilterManagerElement* main = run.mainFlow();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(project.getSlides().size(), 1);
    SlideElement* slide = project.getSlides().front();

    // 2. The two blocks from the pool, linked.
    const QPoint middle = run.dropTarget()->rect().center();
    ASSERT_TRUE(run.dropFromPool("SignalProcessing", "WaveGenerator", middle - QPoint(200, 0)));
    ASSERT_TRUE(run.dropFromPool("SignalProcessing", "ButterworthFilter", middle + QPoint(150, 0)));
    ASSERT_EQ(main->getFilters().size(), 2);
    FilterElement* wave = main->getFilters()[0];
    FilterElement* filter = main->getFilters()[1];
    filter->getInputPin("signal")->attachTo(wave->getOutputPin("wave"), false);
    main->setProperty("MinPeriod", "10");

    // 3. Edit > Share pin on the filter's output.
    window.getCurrentSelection()->synchronizeSelection({filter->getOutputPin("signalFiltered")},
                                                       nullptr);
    window.onActionSharingPinTriggered();
    ASSERT_EQ(project.getSharedPins().size(), 1);
    SharedOutputPinElement* shared = project.getSharedPins().front();

    // 4. The scrolling plot on the slide, fed from the shared pin.
    window.setEditingElement(slide);
    QCoreApplication::processEvents();
    ASSERT_TRUE(run.dropFromPool("PlotPanels", "Sliding", run.dropTarget()->rect().center()));
    ASSERT_EQ(slide->getPanels().size(), 1);
    PanelElement* plot = slide->getPanels().front();
    project.createLink(shared, plot->getInputPin("input#1"), false);
    QCoreApplication::processEvents();
    const int before = colouredPixels(plotIn(window, *plot, window.getCurrentScene()));

    // 5. F9: the plot draws the filtered sine.
    press(true);
    ASSERT_TRUE(main->isStarted());
    QTest::qWait(1500);
    const int drawn = colouredPixels(plotIn(window, *plot, window.getCurrentScene()));
    EXPECT_GT(drawn, before + 150) << "no curve in the plot";
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(window.grab().save(SCREENSHOT_FOLDER "/dashboard-slide.png"));
    press(false);
    EXPECT_FALSE(main->isStarted());

    // 6. Saved, the project keeps the dashboard; shown, it draws again.
    const QString file = mine.filePath("yours.flow");
    window.saveAsProject(file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("<SharedPin filter=\"ButterworthFilter\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("<CrossLink inPanel=\"Sliding\" inPin=\"input#1\""))
        << text.toStdString();
    window.set_viewer(true);
    window.onActionSlideViewerTriggered();
    SlideViewerDialog* show = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        show = show ? show : dynamic_cast<SlideViewerDialog*>(top);
    for (const auto& box : run.presenter().presented())
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    ASSERT_NE(show, nullptr);
    show->resize(1100, 850);
    press(true);
    QTest::qWait(1500);
    const int played = colouredPixels(show->grab().toImage());
    EXPECT_GT(played, 150) << "no curve in the slideshow";
    EXPECT_TRUE(show->grab().save(SCREENSHOT_FOLDER "/dashboard-slideshow.png"));
    press(false);
    EXPECT_TRUE(run.presenter().presented().empty()) << "a box showed";
}

TEST_F(FirstDashboardEndToEndTest, F1AndTheWelcomeGuideOpenTheShippedPages)
{
    OpenedUrls opened;
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(opened.files, QStringList{"UserDocumentation.html"});

    window.showWelcomeScreen();
    QCoreApplication::processEvents();
    auto* guide = window.getWelcomeScreenHelper()
                      ->get_objectsByName()
                      .value("btnHwSwReq")
                      .value<QQuickItem*>();
    ASSERT_NE(guide, nullptr);
    QQuickWidget* page = nullptr;
    for (QQuickWidget* view : window.findChildren<QQuickWidget*>())
        page = view->quickWindow() == guide->window() ? view : page;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    page->grabFramebuffer(); // a frame lays the page out
    const QPointF centre = guide->mapToScene(QPointF(guide->width(), guide->height()) / 2);
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    EXPECT_EQ(opened.files, (QStringList{"UserDocumentation.html", "HardwareQuickStart.html"}));
    EXPECT_TRUE(run.presenter().presented().empty()) << "a box showed";
}

TEST_F(FirstDashboardEndToEndTest, TheTourKeepsItsBubbleInsideAndShowsThePool)
{
    window.showWelcomeScreen();
    const QString tour = window.get_tutorialUrl();
    ASSERT_FALSE(tour.isEmpty());
    emit window.getWelcomeScreenHelper()->actionRequested(WelcomeScreenHelper::StartTutorial, tour);
    TutorialOverlayWidget* overlay = window.getTutorialOverlay();
    ASSERT_NE(overlay, nullptr);
    QQuickItem* root = overlay->rootObject();
    ASSERT_NE(root, nullptr);
    auto* bubble = root->findChild<QQuickItem*>("bubble");
    ASSERT_NE(bubble, nullptr);
    QDir().mkpath(SCREENSHOT_FOLDER);
    for (int step = 0; step < 2; ++step)
    {
        SCOPED_TRACE(step);
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                return root->property("currentStepIdx").toInt() == step &&
                       root->property("bubbleReady").toBool();
            },
            10000));
        const QRectF inside(0, 0, overlay->width(), overlay->height());
        EXPECT_TRUE(
            inside.contains(QRectF(bubble->x(), bubble->y(), bubble->width(), bubble->height())));
        // The window with its highlight, and the overlay with its bubble.
        EXPECT_TRUE(
            window.grab().save(QString(SCREENSHOT_FOLDER "/first-run-tour-step%1.png").arg(step)));
        EXPECT_TRUE(overlay->grabFramebuffer().save(
            QString(SCREENSHOT_FOLDER "/first-run-tour-step%1-bubble.png").arg(step)));
        if (step == 0)
            QMetaObject::invokeMethod(root, "next");
    }
    // The blocks "listed here": the real Pool dock, the page out of the way.
    EXPECT_FALSE(window.get_welcomeScreenVisible());
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            return root->property("highlightRect").toRect() ==
                   window.getObjectAbsoluteGeometry(run.dock("PoolDock"));
        },
        10000));
}

} // namespace
} // namespace Bench

#include "FirstDashboardEndToEndTest.moc"
