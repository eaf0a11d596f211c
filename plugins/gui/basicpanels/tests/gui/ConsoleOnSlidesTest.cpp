// The Console and Compass panels on a slide: in the slide builder the console
// follows its tables' size and its headers can be renamed by double click, in the slide
// viewer it keeps its size and they cannot; the default style sheet reaches
// the table widget. Screenshots of both panels go to build/screenshots/.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/ConsoleWidget.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/ProjectWriter.h"
#include "Bench/SlideBuilderScene.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerScene.h"
#include "Bench/Testing/BasicPanelsSupport.h"
#include "Bench/UndoEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;

// The plug-in's own class: dynamic_cast, since it has its own meta-object.
ConsoleWidget* consoleIn(QGraphicsScene& scene)
{
    for (QGraphicsItem* item : scene.items())
        if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item))
            if (auto* console = dynamic_cast<ConsoleWidget*>(proxy->widget()))
                return console;
    return nullptr;
}

class ConsoleOnSlidesTest : public ::testing::Test
{
protected:
    ConsoleOnSlidesTest()
    {
        project.loadPanels("BasicPanels", "3.6.0-dev1");
        console = project.addPanel("Console", "console", project.slide());
        PanelTestProject::holdTimer(console);
        console->setPosition(QPoint(20, 20));
    }

    // A feeder named name sends matrix into the input; one pass, one tick.
    void feed(PanelElement* panel, const QString& name, const QString& input,
              const std::string& matrix)
    {
        FilterElement* feeder = project.addFeeder(name);
        PanelTestProject::feedPin(feeder,
                                  panel->getInternalPanel()->getInputPin(input.toStdString()));
        PanelTestProject::queue(feeder, matrix);
        project.runPass();
        PanelTestProject::tick(panel);
    }

    PanelTestProject project{"ConsoleOnSlidesTest"};
    PanelElement* console = nullptr;
};

TEST_F(ConsoleOnSlidesTest, TheBuilderFollowsTheTablesAndRenamesHeaders)
{
    SlideBuilderScene builder;
    builder.showSlide(project.slide());
    ConsoleWidget* widget = consoleIn(builder);
    ASSERT_TRUE(widget);
    widget->ensurePolished();
    // Set by the default style sheet only.
    EXPECT_EQ(widget->itemAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_FALSE(widget->showHorizontalHeader());

    feed(console, "Feeder", "input#1", "1 3 1 2 3");
    EXPECT_EQ(console->getInternalPanel()->getSize(), QSize(240, 20));
    EXPECT_EQ(widget->tables().at(0)->item(0, 2)->text(), "3");

    PanelTestProject::setProperty(console, "StyleSheet",
                                  "Bench--ConsoleWidget { qproperty-showHorizontalHeader: true; }");
    widget->ensurePolished();
    EXPECT_EQ(console->getInternalPanel()->getSize(), QSize(240, 40));

    // The rename as the widget's header editor finishes it.
    EXPECT_TRUE(widget->isHeaderEditable());
    widget->setHeaderName(0, ConsoleWidget::ColumnHeader, 2, "Third");
    EXPECT_EQ(PanelTestProject::property(console, "HeaderNames"), "tab0col2 Third;");
    EXPECT_EQ(widget->tables().at(0)->horizontalHeaderItem(2)->text(), "Third");
}

// The view point of a place of the console widget's child.
QPoint viewPoint(const QGraphicsView& view, const ConsoleWidget& console, const QWidget& child,
                 const QPoint& at)
{
    const QGraphicsProxyWidget* proxy = console.graphicsProxyWidget();
    return view.mapFromScene(proxy->mapToScene(QPointF(child.mapTo(&console, at))));
}

// A double click on a header in the builder opens the console's editor, and
// the name typed there is one undo step of "HeaderNames" that the saved
// project keeps; a double click on a cell selects the panel, as one on any
// other panel does.
TEST_F(ConsoleOnSlidesTest, ADoubleClickOnAHeaderInTheBuilderRenamesIt)
{
    QUndoStack stack;
    UndoEngine undo{project.project(), stack};
    SlideBuilderScene builder;
    builder.showSlide(project.slide());
    QGraphicsView view(&builder);
    view.resize(800, 600);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    ConsoleWidget* widget = consoleIn(builder);
    ASSERT_TRUE(widget);
    PanelTestProject::setProperty(console, "StyleSheet",
                                  "Bench--ConsoleWidget { qproperty-showHorizontalHeader: true; }");
    feed(console, "Feeder", "input#1", "1 3 1 2 3");
    widget->ensurePolished();
    QTableWidget* table = widget->tables().at(0);
    QHeaderView* header = table->horizontalHeader();
    view.centerOn(widget->graphicsProxyWidget());
    const int steps = stack.count();

    builder.clearSelection();
    const QPoint cell = table->visualItemRect(table->item(0, 1)).center();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {},
                       viewPoint(view, *widget, *table->viewport(), cell));
    EXPECT_FALSE(widget->editor()->isVisible());
    ASSERT_EQ(builder.selectedItems().size(), 1);
    EXPECT_EQ(stack.count(), steps);

    const QPoint third(header->sectionViewportPosition(2) + header->sectionSize(2) / 2,
                       header->height() / 2);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {},
                       viewPoint(view, *widget, *header->viewport(), third));
    ASSERT_TRUE(widget->editor()->isVisible());
    widget->editor()->clear();
    QTest::keyClicks(view.viewport(), "Third");
    QTest::keyClick(view.viewport(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(widget->editor()->isVisible());
    EXPECT_EQ(PanelTestProject::property(console, "HeaderNames"), "tab0col2 Third;");
    EXPECT_EQ(header->model()->headerData(2, Qt::Horizontal).toString(), "Third");
    EXPECT_EQ(stack.count(), steps + 1);

    std::ostringstream saved;
    ProjectWriter(*project.project()).write(saved);
    EXPECT_NE(saved.str().find("tab0col2 Third;"), std::string::npos);

    stack.undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(PanelTestProject::property(console, "HeaderNames"), "");
}

TEST_F(ConsoleOnSlidesTest, TheViewerKeepsThePanelSizeAndTheHeaders)
{
    SlideViewerScene viewer;
    viewer.showSlide(project.slide());
    ConsoleWidget* widget = consoleIn(viewer);
    ASSERT_TRUE(widget);
    feed(console, "Feeder", "input#1", "2 3 1 2 3 4 5 6");
    EXPECT_EQ(console->getInternalPanel()->getSize(), QSize(80, 20));
    EXPECT_EQ(widget->size(), QSize(80, 20));

    EXPECT_FALSE(widget->isHeaderEditable());
    widget->onHeaderClicked(0);
    EXPECT_FALSE(widget->editor()->isVisibleTo(widget));
    EXPECT_EQ(PanelTestProject::property(console, "HeaderNames"), "");
}

TEST_F(ConsoleOnSlidesTest, ScreenshotsOfAConsoleWithThreeTablesAndACompass)
{
    console->setSize(QSize(420, 200));
    PanelTestProject::setProperty(console, "PinNumber", "3");
    PanelTestProject::setProperty(console, "RoundValue", "4");
    PanelTestProject::setProperty(
        console, "StyleSheet",
        "Bench--ConsoleWidget { qproperty-showHorizontalHeader: true; "
        "qproperty-showVerticalHeader: true; qproperty-headerWidth: 100; }");
    PanelTestProject::setProperty(console, "HeaderNames", "tab1col0 x; tab1col1 y; tab1col2 z;");
    PanelElement* compass = project.addPanel("Compass", "compass", project.slide());
    PanelTestProject::holdTimer(compass);
    compass->setSize(QSize(200, 200));
    compass->setPosition(QPoint(460, 20));

    SlideViewerScene viewer;
    viewer.showSlide(project.slide());
    feed(console, "Gyro", "input#1", "2 3 0.0123 -1.5 3.14159 100000 2e-7 42");
    feed(console, "Accel", "input#2", "1 3 0.02 -0.98 9.81");
    feed(console, "Mag", "input#3", "2 2 21.5 -3.25 nan inf");
    feed(compass, "Heading", "input#1", "1 1 60");

    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    const QImage shot = Testing::slidePicture(viewer, QRectF(0, 0, 680, 240));
    EXPECT_TRUE(shot.save(QString(SCREENSHOT_FOLDER) + "/console-and-compass.png"));
    ConsoleWidget* widget = consoleIn(viewer);
    ASSERT_TRUE(widget);
    ASSERT_EQ(widget->tables().size(), 3u);
    EXPECT_EQ(widget->tables()[0]->verticalHeaderItem(0)->text(), "out (Gyro)");
    EXPECT_EQ(widget->tables()[0]->item(0, 2)->text(), "3.142");
}

} // namespace
} // namespace Bench
