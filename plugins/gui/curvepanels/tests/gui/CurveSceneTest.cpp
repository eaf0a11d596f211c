// The curves scene and its items on their own: the data window, axes and
// grid against the table tests/curves_oracle.py wrote, the cursor mapping,
// tick labels, the curves' scrolling and capacity, colours, wheel zoom and
// the name errors.
#include "Curves/CurveScene.h"
#include "Bench/Testing/Failure.h"
#include "Curves/AxisItem.h"
#include "Curves/CurveItem.h"
#include "Curves/GridItem.h"

#include <Poco/Exception.h>

#include <QApplication>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using Texts = std::vector<std::string>;

// "case key" -> the values of its line.
std::map<std::string, Texts> readOracle()
{
    // Words one and two of a line join into the key and the rest are its values: "a b 1 2" is
    // stored as "a b" with 1 and 2. Empty lines and those starting with # are skipped. A file that
    // does not open leaves the table empty, and row() then throws.
    std::map<std::string, Texts> table;
    std::ifstream in(CURVES_ORACLE);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string name;
        std::string key;
        words >> name >> key;
        Texts values;
        for (std::string value; words >> value;)
            values.push_back(value);
        table[name + " " + key] = values;
    }
    return table;
}

double number(const Texts& values, std::size_t i)
{
    // at() and stod() throw on a missing or non-numeric value, so a short oracle row fails the
    // test instead of comparing rubbish.
    return std::stod(values.at(i));
}

Texts texts(const QStringList& list)
{
    Texts out;
    for (const QString& text : list)
        out.push_back(text.toStdString());
    return out;
}

struct Points
{
    std::vector<double> xs;
    std::vector<double> values;
};

Points pointsOf(const CurveItem& curve)
{
    Points points;
    for (const QPointF& p : curve.points())
    {
        points.xs.push_back(p.x());
        // Curves store minus the value, because scene y grows downwards.
        points.values.push_back(-p.y());
    }
    return points;
}

// A scene with the panel's default graduations, as its view sets them.
struct PlotScene : CurveScene
{
    PlotScene() { setGraduations(5, 9); }
};

// Reads the oracle anew for each test and compares a scene with one named case; the scene must
// have been refreshed, as refresh() is what lays it out.
class CurveSceneTest : public ::testing::Test
{
protected:
    const std::map<std::string, Texts> oracle = readOracle();

    const Texts& row(const std::string& name, const std::string& key) const
    {
        const auto found = oracle.find(name + " " + key);
        // Throws rather than returning an empty row, so a misspelt case or key cannot pass
        // unnoticed.
        if (found == oracle.end())
            throw std::runtime_error("no oracle row " + name + " " + key);
        return found->second;
    }

    // The window and axes of the scene against the oracle's case.
    void expectLayout(const CurveScene& scene, const std::string& name) const
    {
        SCOPED_TRACE(name);
        EXPECT_DOUBLE_EQ(scene.xAxis()->x(), number(row(name, "xaxis.x"), 0));
        EXPECT_DOUBLE_EQ(scene.yAxis()->x(), number(row(name, "yaxis.x"), 0));
        EXPECT_DOUBLE_EQ(scene.grid()->x(), number(row(name, "grid.x"), 0));
        EXPECT_EQ(texts(scene.xAxis()->labelTexts()), row(name, "xlabels"));
        // A ylayout entry marks a case without vertical range: refresh() then leaves the
        // transforms alone, so the curves must still be unscaled and the vertical rows are not
        // read.
        if (oracle.count(name + " ylayout"))
        {
            for (const CurveItem* curve : scene.curves())
                EXPECT_TRUE(curve->transform().isIdentity());
            return;
        }
        EXPECT_NEAR(scene.yAxis()->y(), number(row(name, "yaxis.y"), 0), 1e-9);
        EXPECT_NEAR(scene.xAxis()->y(), number(row(name, "xaxis.y"), 0), 1e-9);
        EXPECT_NEAR(scene.grid()->y(), number(row(name, "grid.y"), 0), 1e-9);
        const Texts& rect = row(name, "scene");
        EXPECT_NEAR(scene.sceneRect().x(), number(rect, 0), 1e-9);
        EXPECT_NEAR(scene.sceneRect().y(), number(rect, 1), 1e-9);
        EXPECT_NEAR(scene.sceneRect().width(), number(rect, 2), 1e-9);
        EXPECT_NEAR(scene.sceneRect().height(), number(rect, 3), 1e-9);
        const Texts& scale = row(name, "scale");
        for (const CurveItem* curve : scene.curves())
        {
            EXPECT_NEAR(curve->transform().m11(), number(scale, 0), 1e-9);
            EXPECT_NEAR(curve->transform().m22(), number(scale, 1), 1e-9);
        }
        EXPECT_EQ(texts(scene.yAxis()->labelTexts()), row(name, "ylabels"));
        // Probes are numbered from 0 without gaps, as the loop ends at the first one missing. Each
        // holds a scene point and then the data point expected for it.
        for (int i = 0; oracle.count(name + " probe" + std::to_string(i)); ++i)
        {
            const Texts& probe = row(name, "probe" + std::to_string(i));
            const QPointF data = scene.sceneToData(QPointF(number(probe, 0), number(probe, 1)));
            EXPECT_NEAR(data.x(), number(probe, 2), 1e-9) << "probe " << i;
            EXPECT_NEAR(data.y(), number(probe, 3), 1e-9) << "probe " << i;
        }
    }
};

TEST_F(CurveSceneTest, AnAutoscaledWindowFitsTheCurvesCapacityAndValues)
{
    PlotScene scene;
    CurveItem* curve = scene.addCurve("#1.1 out");
    // The capacity, not the five points, sets the width of the window: 0..100. The values run from
    // -2 to 3, so the top is -3 and the range 5.
    curve->setCapacity(100);
    for (double v : {0.0, -2.0, 1.0, 3.0, 0.5})
        curve->append(v);
    scene.refresh();
    EXPECT_DOUBLE_EQ(scene.xMin(), 0);
    EXPECT_DOUBLE_EQ(scene.xRange(), 100);
    EXPECT_DOUBLE_EQ(scene.yTop(), -3);
    EXPECT_DOUBLE_EQ(scene.yRange(), 5);
    expectLayout(scene, "autoscaled");
    // Autoscaled curves are not clipped: the window holds them all.
    EXPECT_TRUE(scene.sceneRect().contains(curve->sceneBoundingRect().adjusted(0, 0, -1, 0)));
}

TEST_F(CurveSceneTest, ConstantDataKeepsTheEmptyVerticalWindowAndNoTransform)
{
    PlotScene scene;
    CurveItem* curve = scene.addCurve("#1.1 out");
    curve->setCapacity(100);
    // Equal values give a bounding rectangle of height 0, so fitToCurves() keeps the earlier
    // vertical window, which has range 0 in a new scene.
    for (int i = 0; i < 10; ++i)
        curve->append(1.5);
    scene.refresh();
    EXPECT_DOUBLE_EQ(scene.yRange(), 0);
    expectLayout(scene, "constant");
}

TEST_F(CurveSceneTest, FixedWindowsPlaceTheAxesAtTheOriginOrAlongTheNearerEdge)
{
    struct Case
    {
        const char* name;
        double min;
        double max;
    };
    // The flat case has no range and stays unscaled. In around, 0 lies inside the window and the x
    // axis lies on it; above puts that axis along the bottom edge and below along the top edge.
    for (const Case& c :
         {Case{"flat", 2, 2}, Case{"around", -1, 1}, Case{"above", 2, 5}, Case{"below", -5, -2}})
    {
        PlotScene scene;
        CurveItem* curve = scene.addCurve("#1.1 out");
        curve->setCapacity(100);
        curve->append(0.25);
        curve->append(7);
        scene.setAutoscale(false);
        scene.setSampleNumber(100);
        // setMin() and setMax() each leave the other edge alone, so the window is right only after
        // both; autoscale must be off already or they would return at once.
        scene.setMin(c.min);
        scene.setMax(c.max);
        scene.refresh();
        expectLayout(scene, c.name);
        if (c.max > c.min)
            EXPECT_EQ(curve->transform().isIdentity(), false) << c.name;
    }
}

TEST_F(CurveSceneTest, AFixedWindowClipsTheCurvesToIt)
{
    CurveScene scene;
    CurveItem* curve = scene.addCurve("#1.1 out");
    scene.setAutoscale(false);
    scene.setSampleNumber(100);
    scene.setMin(-1);
    scene.setMax(1);
    curve->setCapacity(100);
    // The value 5 lies outside -1..1; the clip follows the window and not the data, with its top
    // at minus the maximum.
    curve->append(5);
    scene.refresh();
    EXPECT_EQ(curve->clipRect(), QRectF(0, -1, 100, 2));
    // Back under autoscale the earlier clip must be replaced by a null one, or it would go on
    // cutting the curve.
    scene.setAutoscale(true);
    scene.refresh();
    EXPECT_TRUE(curve->clipRect().isNull());
}

TEST_F(CurveSceneTest, LoweringTheTickCountLeavesThatManyLabelsFromMinToMax)
{
    PlotScene scene;
    CurveItem* curve = scene.addCurve("c");
    curve->setCapacity(100);
    curve->append(-2);
    curve->append(3);
    scene.refresh();
    ASSERT_EQ(scene.yAxis()->labels().size(), 9);
    // No refresh() follows: the new tick count has to rebuild the labels by itself, with both ends
    // kept.
    scene.setGraduations(5, 5);
    EXPECT_EQ(texts(scene.yAxis()->labelTexts()), row("ticks", "ylabels"));
    EXPECT_EQ(scene.grid()->yCount(), 5);
    EXPECT_EQ(scene.xAxis()->labels().size(), 5);
}

TEST(CurveItemTest, ACurveKeepsItsCapacityScrollingLeft)
{
    CurveItem curve("c");
    curve.setCapacity(5);
    for (int v = 1; v <= 7; ++v)
        curve.append(v);
    const Points points = pointsOf(curve);
    EXPECT_EQ(points.xs, (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(points.values, (std::vector<double>{3, 4, 5, 6, 7}));
    // Top is -7 and height 7 - 3 = 4, while the width is the capacity, 5.
    EXPECT_EQ(curve.boundingRect(), QRectF(0, -7, 5, 4));
}

TEST(CurveItemTest, ALowerCapacityEmptiesTheCurveAndAHigherOneKeepsIt)
{
    CurveItem curve("c");
    curve.setCapacity(5);
    for (int v = 1; v <= 5; ++v)
        curve.append(v);
    // Raising the limit keeps the points and gives room: the sixth lands at x 5.
    curve.setCapacity(10);
    EXPECT_EQ(curve.pointCount(), 5);
    curve.append(6);
    EXPECT_EQ(pointsOf(curve).xs, (std::vector<double>{0, 1, 2, 3, 4, 5}));
    // Six points do not fit in 3, and the curve is emptied rather than cut to the newest.
    curve.setCapacity(3);
    EXPECT_EQ(curve.pointCount(), 0);
    EXPECT_TRUE(curve.boundingRect().isNull());
}

TEST(CurveItemTest, RepeatLastAppendsTheLastValueAndNothingOnAnEmptyCurve)
{
    CurveItem curve("c");
    curve.setCapacity(10);
    curve.repeatLast();
    EXPECT_EQ(curve.pointCount(), 0);
    curve.append(1);
    curve.append(2.5);
    curve.repeatLast();
    EXPECT_EQ(pointsOf(curve).values, (std::vector<double>{1, 2.5, 2.5}));
}

TEST(CurveItemTest, AnOffsetCurveStartsBesideTheNewestPointsOfLongerOnes)
{
    CurveItem curve("c");
    curve.setCapacity(100);
    // The offset a view gives when the longest curve has 50 points: the first point lands at x 49,
    // the next at 50.
    curve.setOffset(49);
    curve.append(1);
    curve.append(2);
    EXPECT_EQ(pointsOf(curve).xs, (std::vector<double>{49, 50}));
}

// The painted picture of a curve of many more points than pixel columns,
// and the same points drawn whole by QPainter.
TEST(CurveItemTest, ADenseCurveDrawsTheSamePictureAsItsWholePolyline)
{
    CurveItem curve("c");
    curve.setCapacity(20000);
    // A slow wave with a jitter of -6..6 that changes at every point, so the extremes within one
    // pixel column matter. The sum stays within -46..46 and fits the image height.
    for (int i = 0; i < 20000; ++i)
        curve.append(std::sin(i / 900.0) * 40 + ((i * 7919) % 13) - 6);
    // Puts 20000 points on 400 columns, 50 to each, and moves the zero line to y 60, the middle of
    // the image.
    const QTransform toImage = QTransform::fromScale(0.02, 1).translate(0, 60 / 0.02 * 0.02);
    auto picture = [&](const std::function<void(QPainter&)>& draw)
    {
        QImage image(400, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setWorldTransform(toImage);
        draw(painter);
        return image;
    };
    const QImage painted = picture([&](QPainter& p) { curve.paint(&p, nullptr); });
    const QImage whole = picture(
        [&](QPainter& p)
        {
            QPen pen(Qt::black, 1);
            // A cosmetic pen stays one pixel wide; otherwise the horizontal scale of 0.02 would
            // thin it too.
            pen.setCosmetic(true);
            p.setPen(pen);
            p.drawPolyline(curve.points());
        });
    int inked = 0;
    int differing = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
        {
            const bool a = painted.pixel(x, y) != qRgb(255, 255, 255);
            const bool b = whole.pixel(x, y) != qRgb(255, 255, 255);
            inked += b;
            differing += a != b;
        }
    // Two blank pictures would agree, so enough ink is required first.
    ASSERT_GT(inked, 2000);
    // Only rounding to whole pixels may differ.
    EXPECT_LT(differing, inked / 100);
}

TEST(CurveSceneColoursTest, AutomaticHuesStepFromRedAndListedOnesEndInBlack)
{
    struct Case
    {
        int curves;
        int step;
    };
    // Three curves are held to the limit of 40, as 255 / 3 is 85; ten get 255 / 10 = 25.
    for (const Case& c : {Case{3, 40}, Case{10, 25}})
    {
        CurveScene scene;
        for (int i = 0; i < c.curves; ++i)
            scene.addCurve(QString("c%1").arg(i, 2, 10, QChar('0')));
        scene.assignAutoColors(40);
        int hue = 0;
        for (const CurveItem* curve : scene.curves())
        {
            EXPECT_EQ(curve->color().rgba(), QColor::fromHsv(hue, 255, 255).rgba())
                << curve->name().toStdString();
            hue = (hue + c.step) % 360;
        }
    }
    CurveScene scene;
    for (const char* name : {"a", "b", "c"})
        scene.addCurve(name);
    scene.setColors({Qt::red, Qt::green});
    EXPECT_EQ(scene.curve("a")->color(), QColor(Qt::red));
    EXPECT_EQ(scene.curve("b")->color(), QColor(Qt::green));
    EXPECT_EQ(scene.curve("c")->color(), QColor(Qt::black));
}

void wheel(CurveScene& scene, int delta)
{
    QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
    event.setDelta(delta);
    // Cleared so that acceptance afterwards can only come from the scene's handler.
    event.setAccepted(false);
    QApplication::sendEvent(&scene, &event);
    EXPECT_TRUE(event.isAccepted());
}

TEST(CurveSceneZoomTest, WheelOutFirstDoesNothingAndInThenOutRestores)
{
    CurveScene scene;
    QGraphicsView view(&scene);
    CurveScene other;
    QGraphicsView otherView(&other);
    const QTransform start = view.transform();
    // No step in has been taken, so the scene must refuse to step out.
    wheel(scene, -120);
    EXPECT_EQ(view.transform(), start);
    wheel(scene, 120);
    EXPECT_DOUBLE_EQ(view.transform().m11(), 1.25);
    // Zooming one plot leaves another where it was.
    wheel(other, -120);
    EXPECT_EQ(otherView.transform(), start);
    EXPECT_EQ(other.zoomSteps(), 0);
    wheel(scene, -120);
    EXPECT_DOUBLE_EQ(view.transform().m11(), 1.0);
    EXPECT_DOUBLE_EQ(view.transform().m22(), 1.0);
}

TEST(CurveSceneNamesTest, ATakenNameAndAnUnknownOneFail)
{
    CurveScene scene;
    CurveItem* first = scene.addCurve("#1.1 out");
    EXPECT_EQ(Bench::Testing::failureOf<Poco::ExistsException>([&] { scene.addCurve("#1.1 out"); }),
              "curve '#1.1 out' already exists");
    // The refused name must not have replaced the first curve.
    EXPECT_EQ(scene.curve("#1.1 out"), first);
    EXPECT_EQ(Bench::Testing::failureOf<Poco::ExistsException>([&] { scene.curve("x"); }),
              "curve 'x' does not exist");
    // removeCurve() deletes the item, so first must not be used from here on.
    scene.removeCurve(first);
    EXPECT_TRUE(scene.curves().isEmpty());
}

} // namespace
