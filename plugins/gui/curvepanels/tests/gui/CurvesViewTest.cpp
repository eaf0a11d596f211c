// The Curves panel's view fed by a real flow, the panel's timer held so that
// only the test's ticks run: curves per element or per input, their names,
// offsets and colours, the legend rows, inputs unlinked and dropped, the
// cursor published from mouse events, and updates between ticks that must
// not draw a tick's values twice.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/CurvesPanel.h"
#include "Bench/CurvesWidgetPanelView.h"
#include "Bench/FilterElement.h"
#include "Bench/PlotGraphicView.h"
#include "Curves/CurveItem.h"
#include "Curves/IndexDock.h"

#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/PropertyBag.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QSplitter>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Names = std::vector<std::string>;
using Values = std::vector<double>;

// The scene's y axis points down and points are stored with y negated: a value of 4 lies at y =
// -4. Negating again gives back what was fed.
Values valuesOf(const CurveItem* curve)
{
    Values values;
    for (const QPointF& p : curve->points())
        values.push_back(-p.y());
    return values;
}

Values xsOf(const CurveItem* curve)
{
    Values xs;
    for (const QPointF& p : curve->points())
        xs.push_back(p.x());
    return xs;
}

// Mouse events on a graphics view's viewport, at scene points.
class Pointer
{
public:
    // Keeps a reference only, so the view must outlive this object.
    explicit Pointer(QGraphicsView& view) : _view(view) {}

    // Rounds to whole pixels, so an event may land slightly beside the requested scene point.
    QPoint toView(const QPointF& at) const { return _view.mapFromScene(at); }
    void press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        // The button joins the held ones before a press is sent and leaves them before a release
        // is sent, since Qt reports in buttons() the state after the event.
        _buttons |= button;
        send(QEvent::MouseButtonPress, at, button);
    }
    void release(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        _buttons &= ~button;
        send(QEvent::MouseButtonRelease, at, button);
    }
    // A move names no button of its own. Whether it counts as a drag or a hover depends only on
    // what earlier presses left held.
    void moveTo(const QPointF& at) { send(QEvent::MouseMove, at, Qt::NoButton); }
    void hover(const QPointF& at) { moveTo(at); }
    void drag(const QPointF& from, const QPointF& to)
    {
        press(from);
        moveTo(to);
        release(to);
    }

private:
    void send(QEvent::Type type, const QPointF& at, Qt::MouseButton button)
    {
        // A graphics view takes its mouse events through its viewport, in viewport coordinates.
        // sendEvent returns once the event is handled, so the event can live on the stack.
        QWidget* viewport = _view.viewport();
        const QPoint local = toView(at);
        QMouseEvent event(type, local, viewport->mapToGlobal(local), button, _buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    QGraphicsView& _view;
    Qt::MouseButtons _buttons = Qt::NoButton;
};

class CurvesViewTest : public ::testing::Test
{
protected:
    // The panel is constructed directly here, without loading the plug-in.
    CurvesViewTest()
    {
        set("Enabled", "0");
        view = std::make_unique<CurvesWidgetPanelView>(&panel);
        // All change flags at once, so that the first update applies every aspect of the panel.
        view->update(~0u);
    }

    void set(const std::string& name, const std::string& text)
    {
        panel.properties().get(name).deSerialize(text);
    }

    // Inputs are numbered from 1, as in the pin names.
    FilterElement* feed(int input)
    {
        FilterElement* feeder = project.addFeeder("feeder" + QString::number(input));
        PanelTestProject::feedPin(feeder, panel.getInputPin("input#" + std::to_string(input)));
        return feeder;
    }

    // Each matrix of the list in a pass of its own, each followed by a tick.
    void sendTicks(FilterElement* feeder, const std::string& matrices)
    {
        // The whole list is queued at once, and the feeder hands out one matrix per pass.
        PanelTestProject::queue(feeder, matrices);
        // The matrices are one more than the separators: "1 1 -2;1 1 3" has one semicolon and gets
        // two ticks. A stray semicolon at the end would add a tick without data.
        const int count = static_cast<int>(std::count(matrices.begin(), matrices.end(), ';')) + 1;
        for (int i = 0; i < count; ++i)
        {
            project.runPass();
            panel.tick();
        }
    }

    // In the order the scene holds its curves, which the tests compare as well.
    Names curveNames() const
    {
        Names names;
        for (const CurveItem* curve : view->scene()->curves())
            names.push_back(curve->name().toStdString());
        return names;
    }

    Names legend() const
    {
        Names rows;
        for (int row = 0; row < view->index()->rowCount(); ++row)
            rows.push_back(view->index()->item(row, 0)->text().toStdString());
        return rows;
    }

    CurveItem* curve(const char* name) const { return view->scene()->curve(name); }

    // The order of these members matters: the view is destroyed first, then the panel it points
    // to, and the project with the feeders last.
    PanelTestProject project{"CurvesViewTest"};
    CurvesPanel panel{"curves"};
    std::unique_ptr<CurvesWidgetPanelView> view;
};

TEST_F(CurvesViewTest, MultiGivesOneScrollingCurvePerElementInRowMajorOrder)
{
    set("SampleNumber", "10");
    FilterElement* feeder = feed(1);
    std::string samples;
    // Every sample is a column of three in which only the last element changes, taking the
    // sample's number.
    for (int i = 0; i < 12; ++i)
        samples += (i ? ";" : "") + std::string("3 1 1 2 ") + std::to_string(i);
    sendTicks(feeder, samples);
    // A name is made of the input's number, the element's number from 1 and the name of the linked
    // output pin.
    EXPECT_EQ(curveNames(), (Names{"#1.1 out", "#1.2 out", "#1.3 out"}));
    EXPECT_EQ(legend(), curveNames());
    // Twelve samples in a window of ten lose the two oldest, 0 and 1. The x positions are counted
    // anew from 0 and do not run from 2 to 11.
    EXPECT_EQ(valuesOf(curve("#1.3 out")), (Values{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(xsOf(curve("#1.1 out")), (Values{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Another size replaces the input's curves.
    sendTicks(feeder, "2 3 1 2 3 4 5 6");
    const Names six{"#1.1 out", "#1.2 out", "#1.3 out", "#1.4 out", "#1.5 out", "#1.6 out"};
    EXPECT_EQ(curveNames(), six);
    EXPECT_EQ(legend(), six);
    // One value only, so the samples of the old size are gone. In this 2 by 3 matrix element 2 is
    // 2 and element 4 is 4; counted down the columns they would be 4 and 5.
    EXPECT_EQ(valuesOf(curve("#1.2 out")), (Values{2}));
    EXPECT_EQ(valuesOf(curve("#1.4 out")), (Values{4}));
}

TEST_F(CurvesViewTest, WithoutMultiEachInputIsOneSnapshotCurve)
{
    set("Multi", "0");
    FilterElement* feeder = feed(1);
    sendTicks(feeder, "1 8 1 2 3 4 5 6 7 8");
    EXPECT_EQ(curveNames(), (Names{"#1.1 out"}));
    // For a snapshot, x is the element's index and not the tick.
    EXPECT_EQ(xsOf(curve("#1.1 out")), (Values{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(valuesOf(curve("#1.1 out")), (Values{1, 2, 3, 4, 5, 6, 7, 8}));
    // The new matrix replaces all eight points, and its two rows are laid end to end.
    sendTicks(feeder, "2 2 9 8 7 6");
    EXPECT_EQ(valuesOf(curve("#1.1 out")), (Values{9, 8, 7, 6}));
}

TEST_F(CurvesViewTest, ACurveAddedBesideFiftyPointsStartsAtTheirNewest)
{
    set("PinNumber", "2");
    view->update(PanelBase::PropertiesChanged);
    FilterElement* first = feed(1);
    std::string samples;
    for (int i = 0; i < 50; ++i)
        samples += (i ? ";" : "") + std::string("1 1 ") + std::to_string(i);
    sendTicks(first, samples);
    // Fifty points lie at x = 0 to 49, still short of the window, so nothing has scrolled. The
    // curve added next must start at 49, in line with the newest point, and not at 0.
    ASSERT_EQ(curve("#1.1 out")->pointCount(), 50);
    sendTicks(feed(2), "1 1 7");
    EXPECT_EQ(xsOf(curve("#2.1 out")), (Values{49}));
}

TEST_F(CurvesViewTest, UnlinkedRelinkedAndDroppedInputsLoseAndRegainTheirCurves)
{
    set("PinNumber", "3");
    view->update(PanelBase::PropertiesChanged);
    FilterElement* one = feed(1);
    FilterElement* two = feed(2);
    FilterElement* three = feed(3);
    // All three inputs are queued first, so a single pass and tick bring every curve at once.
    PanelTestProject::queue(one, "1 1 1");
    PanelTestProject::queue(two, "1 2 1 2");
    PanelTestProject::queue(three, "1 1 3");
    project.runPass();
    panel.tick();
    EXPECT_EQ(curveNames(), (Names{"#1.1 out", "#2.1 out", "#2.2 out", "#3.1 out"}));

    Weft::Core::AbstractOutputPin& out = two->getInternal()->getOutputPin("out");
    // The pin is unlinked in the flow itself, and the view drops the two curves at the next tick.
    out.removeTarget(panel.getInputPin("input#2"));
    panel.tick();
    EXPECT_EQ(curveNames(), (Names{"#1.1 out", "#3.1 out"}));
    EXPECT_EQ(legend(), curveNames());

    out.addTarget(panel.getInputPin("input#2"));
    sendTicks(two, "1 2 5 6");
    // The regained curves return to their place between inputs 1 and 3 and are not appended. They
    // start afresh: the earlier 2 does not come back before the 6.
    EXPECT_EQ(curveNames(), (Names{"#1.1 out", "#2.1 out", "#2.2 out", "#3.1 out"}));
    EXPECT_EQ(valuesOf(curve("#2.2 out")), (Values{6}));

    set("PinNumber", "1");
    // No tick is needed here: changing PinNumber is enough to remove the curves and their legend
    // rows.
    EXPECT_EQ(curveNames(), (Names{"#1.1 out"}));
    EXPECT_EQ(legend(), curveNames());
}

TEST_F(CurvesViewTest, TheLegendShowsAndHides)
{
    QSplitter* splitter = view->splitter();
    // isVisible is true only when all the parents are shown too, so without this the legend would
    // count as hidden whatever ShowLegend says.
    splitter->show();
    EXPECT_FALSE(view->index()->isVisible());
    set("ShowLegend", "1");
    EXPECT_TRUE(view->index()->isVisible());
    set("ShowLegend", "0");
    EXPECT_FALSE(view->index()->isVisible());
}

TEST_F(CurvesViewTest, ListedColoursRunOutIntoBlack)
{
    set("AutoColors", "0");
    set("Colors", "red,#00ff00");
    // Three elements against two listed colours, so the last one is left without a colour of its
    // own.
    sendTicks(feed(1), "3 1 1 2 3");
    EXPECT_EQ(curve("#1.1 out")->color(), QColor(Qt::red));
    EXPECT_EQ(curve("#1.2 out")->color(), QColor(0, 255, 0));
    EXPECT_EQ(curve("#1.3 out")->color(), QColor(Qt::black));
}

TEST_F(CurvesViewTest, TenComponentsListInComponentOrderButTakeColoursInNameOrder)
{
    // Ten elements are the fewest for which the two orders differ: as text, "#1.10 out" sorts
    // before "#1.2 out".
    sendTicks(feed(1), "1 10 0 1 2 3 4 5 6 7 8 9");
    Names rows;
    for (int j = 1; j <= 10; ++j)
        rows.push_back("#1." + std::to_string(j) + " out");
    EXPECT_EQ(legend(), rows);
    // Hues rise by 25 along the sorted names, so element 10 comes second with 25 and element 2
    // third with 50.
    EXPECT_EQ(curve("#1.1 out")->color().hsvHue(), 0);
    EXPECT_EQ(curve("#1.10 out")->color().hsvHue(), 25);
    EXPECT_EQ(curve("#1.2 out")->color().hsvHue(), 50);
}

TEST_F(CurvesViewTest, WithoutNoTrayASilentInputKeepsExtendingFlat)
{
    set("NoTray", "0");
    // One value and then two ticks without a pass: each silent tick repeats 2.5, which makes three
    // points.
    sendTicks(feed(1), "1 1 2.5");
    panel.tick();
    panel.tick();
    EXPECT_EQ(valuesOf(curve("#1.1 out")), (Values{2.5, 2.5, 2.5}));
}

TEST_F(CurvesViewTest, UpdatesBetweenTicksDrawNoValueTwice)
{
    set("NoTray", "0");
    sendTicks(feed(1), "1 1 4");
    // With NoTray off the input has a value to repeat, so an update that wrongly took itself for a
    // tick would show up as an extra 4. Neither a size change nor a changed setting may add a
    // point.
    view->update(PanelBase::SizeChanged);
    set("ShowGrid", "0");
    EXPECT_EQ(valuesOf(curve("#1.1 out")), (Values{4}));
    panel.tick();
    view->update(PanelBase::SizeChanged);
    panel.resize(300, 200);
    // Two ticks, two points, however many updates and resizes came between them.
    EXPECT_EQ(valuesOf(curve("#1.1 out")), (Values{4, 4}));
}

TEST_F(CurvesViewTest, ALegendRowRenamedToNoCurveGetsItsNameBack)
{
    sendTicks(feed(1), "2 1 1 2");
    // Row 1 is the second element's curve, and column 0 holds its name and check box.
    QTableWidgetItem* row = view->index()->item(1, 0);
    row->setText("#9.9 nothing");
    // The name is already back when setText returns, without a tick or an update.
    EXPECT_EQ(row->text(), "#1.2 out");
    // Unchecking a row hides its curve and strikes its name out.
    row->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(curve("#1.2 out")->isVisible());
    EXPECT_TRUE(row->font().strikeOut());
    row->setCheckState(Qt::Checked);
    EXPECT_TRUE(curve("#1.2 out")->isVisible());
    EXPECT_FALSE(row->font().strikeOut());
}

TEST_F(CurvesViewTest, TheCursorTriggerDecidesWhichMouseEventsPublish)
{
    FilterElement* recorder = project.addRecorder("recorder");
    // Linked pin to pin, as this panel is not an element of the project.
    panel.getOutputPin("Cursor").addTarget(recorder->getInternal()->getInputPin("in"));
    sendTicks(feed(1), "1 1 -2;1 1 3");
    // The panel's own plot, as a user points at it.
    view->splitter()->show();
    view->update(PanelBase::SizeChanged);
    Pointer viewer(*view->graphicsView());
    const QPointF at(100, 0);
    // Goes through the same pixel rounding as the events will, so the expected position matches
    // the published one exactly.
    const QPointF data =
        view->scene()->sceneToData(view->graphicsView()->mapToScene(viewer.toView(at)));
    // Runs a pass to deliver a waiting cursor, then returns the count of all reads so far. The
    // loop below therefore compares it with the previous total.
    auto reads = [&]
    {
        project.runPass();
        return PanelTestProject::readsBy(recorder);
    };

    // The trigger to set, the mouse action, and how many new reads the pass after it must bring.
    struct Step
    {
        const char* trigger;
        std::function<void()> act;
        int published;
    };
    // Trigger 0 never publishes, 1 does so on the release of either button, 2 on moves with a
    // button held and 3 on a hover. The steps depend on their order: a button pressed in one step
    // stays held until a later step releases it.
    const Step steps[] = {
        {"0",
         [&]
         {
             viewer.drag(at, at + QPointF(5, 0));
             viewer.hover(at);
         },
         0},
        {"1", [&] { viewer.press(at, Qt::RightButton); }, 0},
        {"1", [&] { viewer.release(at, Qt::RightButton); }, 1},
        {"1", [&] { viewer.hover(at); }, 0},
        {"1",
         [&]
         {
             viewer.press(at);
             viewer.release(at);
         },
         1},
        {"2", [&] { viewer.press(at); }, 0},
        {"2", [&] { viewer.moveTo(at + QPointF(1, 0)); }, 1},
        {"2", [&] { viewer.moveTo(at); }, 1},
        {"2",
         [&]
         {
             viewer.release(at);
             viewer.hover(at);
         },
         0},
        {"3", [&] { viewer.hover(at); }, 1},
    };
    int total = reads();
    // Feeding and showing the plot must not have published anything by themselves.
    ASSERT_EQ(total, 0);
    for (const Step& step : steps)
    {
        set("CursorTrigger", step.trigger);
        step.act();
        const int now = reads();
        EXPECT_EQ(now - total, step.published) << "trigger " << step.trigger;
        total = now;
    }
    // Written with the library's own text form, so the digits agree. The last publishing step
    // hovers at the same point, so the recorder must hold that position.
    std::string expected;
    Weft::Core::PropertyTextForm<CvxMatrixXd>::write(
        (CvxMatrixXd(1, 2) << data.x(), data.y()).finished(), expected);
    EXPECT_EQ(PanelTestProject::receivedBy(recorder), expected);
}

} // namespace
} // namespace Bench
