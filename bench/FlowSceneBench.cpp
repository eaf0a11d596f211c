// The flow editor's scene on large flows of the pin test blocks, shown in a
// 1,600 x 1,000 central view: building the scene, repainting the view and
// dragging 100 selected blocks, beside the same scene made of plain rectangle
// and path items. Blocks stand in a grid, 160 x 100 apart, each linked to its
// right and its lower neighbour (wrapping round at the grid's edges), so that
// a flow has twice as many links as blocks and, at scale 1, the view shows
// the top-left 10 x 10 blocks whatever the size of the flow.
//
// What to compare: Build and Repaint of the flow scene with their Plain
// counterparts (goal: within 3x; Repaint/ratio times both in turns and gives
// the whole flow's ratio as x_plain_median); Repaint/window per visible block of the
// 1,000-block flow with that of the 100-block flow (within 1.5x); a step of
// Drag in the 1,000-block flow with one in the 250-block flow (within 1.2x);
// MoveAll, a step of all 1,000 blocks selected (under 50 ms), whose
// to_10_blocks counter is its ratio to the same step in a flow of 10 blocks
// measured first in the same run, and s_per_release the release that ends
// the drag with its repaint and the scene's first look-up after it (not part
// of the step);
// RepaintWithHistory with 1,000 undo steps against none (under 10%);
// DeleteAllAndUndo as FlowSceneDeleteBench.cpp says.
#include "FlowSceneDeleteBench.h"
#include "GridFlow.h"

#include "Bench/Testing/PinTestProject.h"

#include "Bench/CentralView.h"
#include "Bench/FilterGraphicItem.h"
#include "Bench/FlowBuilderScene.h"
#include "Bench/LinkGraphicItem.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/Testing/SceneGestures.h"
#include "Bench/UndoEngine.h"

#include <QApplication>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QPen>
#include <QTest>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <time.h>

namespace
{

using namespace Bench;

const QPointF Origin = GridOrigin;
const QSize ViewSize(1600, 1000);
// The top-left 10 x 10 blocks.
const int Window = 10;
const int DragSteps = 50;

enum Framing
{
    WindowAtScale1,
    WholeFlow
};

// One flow of blocks with its scene, the plain copy of that scene and the
// view. Only one project may exist at a time, so one world at a time.
class World
{
public:
    World(int blocks, int columns)
        : _blocks(blocks), _columns(columns), _undo(_project.project(), _stack)
    {
        _elements = buildGridFlow(_project, blocks, columns);
        _stack.clear();

        _selection.attach(&_scene);
        _scene.setFilterContainer(_project.flow());
        _plain.setSceneRect(0, 0, 10000, 10000);
        _view.resize(ViewSize);
        _view.setScene(&_scene);
        _view.show();
        if (!QTest::qWaitForWindowExposed(&_view))
            throw std::runtime_error("the view was never shown");
        _scene.reset();
        copyGeometry();
    }

    int blocks() const { return _blocks; }
    int columns() const { return _columns; }
    FlowBuilderScene& scene() { return _scene; }
    QGraphicsScene& plain() { return _plain; }
    CentralView& view() { return _view; }
    QUndoStack& stack() { return _stack; }
    FilterElement* block(int i) const { return _elements[i]; }

    // The whole flow is framed as the flow scene's content, for both scenes.
    void show(QGraphicsScene& scene, Framing framing)
    {
        _view.setScene(&scene);
        _view.resetTransform();
        if (framing == WholeFlow)
            _view.fitInView(_scene.itemsBoundingRect(), Qt::KeepAspectRatio);
        else
            _view.centerOn(Origin + QPointF(ViewSize.width() / 2 - 30, ViewSize.height() / 2 - 30));
        QCoreApplication::processEvents();
    }

    // Block items (or plain rectangles) that the view shows, wholly or in part.
    int visibleBlocks() const
    {
        const QRectF shown = _view.mapToScene(_view.viewport()->rect()).boundingRect();
        int count = 0;
        for (QGraphicsItem* item : _view.scene()->items(shown))
            if (dynamic_cast<FilterGraphicItem*>(item) || dynamic_cast<QGraphicsRectItem*>(item))
                ++count;
        return count;
    }

    // As many plain rectangles and paths as the flow scene has blocks and links.
    void buildPlain()
    {
        _plain.clear();
        const QPen pen(QColor(60, 90, 140), 1.5);
        for (const QRectF& rect : _rects)
        {
            auto* item = new QGraphicsRectItem(rect);
            item->setPen(pen);
            item->setBrush(QColor(110, 150, 200));
            item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
            _plain.addItem(item);
        }
        for (const QPainterPath& path : _paths)
        {
            auto* item = new QGraphicsPathItem(path);
            item->setPen(pen);
            _plain.addItem(item);
        }
    }

    int plainItems() const { return static_cast<int>(_rects.size() + _paths.size()); }

private:
    void copyGeometry()
    {
        for (FilterElement* block : _elements)
            _rects.push_back(_scene.itemFromElement(block)->sceneBoundingRect());
        for (QGraphicsItem* item : _scene.items())
        {
            auto* link = dynamic_cast<LinkGraphicItem*>(item);
            if (!link || !link->getStartPin() || !link->getEndPin())
                continue;
            const QPointF from = link->getStartPin()->sceneBoundingRect().center();
            const QPointF to = link->getEndPin()->sceneBoundingRect().center();
            const qreal bend = std::max(40.0, std::abs(to.x() - from.x()) / 2);
            QPainterPath path(from);
            path.cubicTo(from + QPointF(bend, 0), to - QPointF(bend, 0), to);
            _paths.push_back(path);
        }
    }

    int _blocks;
    int _columns;
    Testing::PinTestProject _project{"FlowSceneBench"};
    QUndoStack _stack;
    UndoEngine _undo;
    SelectionSynchronizer _selection;
    FlowBuilderScene _scene;
    QGraphicsScene _plain;
    CentralView _view;
    std::vector<FilterElement*> _elements;
    std::vector<QRectF> _rects;
    std::vector<QPainterPath> _paths;
};

std::unique_ptr<World> current;

World& world(int blocks, int columns)
{
    if (!current || current->blocks() != blocks || current->columns() != columns)
    {
        releaseDeleteBenchmarks();
        current.reset();
        current = std::make_unique<World>(blocks, columns);
    }
    return *current;
}

void countItems(benchmark::State& state, int items)
{
    state.counters["items"] = items;
}

void repaintCounters(benchmark::State& state, World& w)
{
    const int visible = w.visibleBlocks();
    state.counters["visible_blocks"] = visible;
    state.counters["s_per_visible_block"] = benchmark::Counter(
        visible, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void buildScene(benchmark::State& state, int blocks, int columns)
{
    World& w = world(blocks, columns);
    w.show(w.scene(), WindowAtScale1);
    for (auto _ : state)
        w.scene().reset();
    countItems(state, w.scene().items().size());
}

void buildPlain(benchmark::State& state, int blocks, int columns)
{
    World& w = world(blocks, columns);
    w.show(w.plain(), WindowAtScale1);
    for (auto _ : state)
        w.buildPlain();
    countItems(state, w.plainItems());
}

void repaint(benchmark::State& state, World& w, QGraphicsScene& scene, Framing framing)
{
    w.show(scene, framing);
    QWidget* viewport = w.view().viewport();
    for (auto _ : state)
        viewport->repaint();
    repaintCounters(state, w);
    state.counters["scale"] = w.view().currentScale();
}

void repaintScene(benchmark::State& state, int blocks, int columns, Framing framing)
{
    World& w = world(blocks, columns);
    repaint(state, w, w.scene(), framing);
}

void repaintPlain(benchmark::State& state, int blocks, int columns, Framing framing)
{
    World& w = world(blocks, columns);
    w.buildPlain();
    repaint(state, w, w.plain(), framing);
}

// CPU seconds of the calling thread.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The flow scene's and the plain scene's repaints in turns, a few of each per
// iteration, in this thread's CPU time: on a shared machine the load changes
// less within one iteration than between two benchmarks, so the median of
// the iterations' ratios is the steadier figure of the two Repaint ones.
void repaintRatio(benchmark::State& state, int blocks, int columns, Framing framing)
{
    World& w = world(blocks, columns);
    w.buildPlain();
    QWidget* viewport = w.view().viewport();
    auto repaints = [&](QGraphicsScene& scene)
    {
        w.show(scene, framing);
        viewport->repaint();
        const double start = threadSeconds();
        for (int i = 0; i < 3; ++i)
            viewport->repaint();
        return threadSeconds() - start;
    };
    std::vector<double> ratios;
    for (auto _ : state)
    {
        const double flow = repaints(w.scene());
        ratios.push_back(flow / repaints(w.plain()));
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["x_plain_median"] = ratios[ratios.size() / 2];
    state.counters["x_plain_min"] = ratios.front();
    state.counters["x_plain_max"] = ratios.back();
}

// Renames of a block outside the view, each an undo step; the last one gives
// the block its name back.
void repaintWithHistory(benchmark::State& state, int steps)
{
    World& w = world(1000, 40);
    w.stack().clear();
    FilterElement* far = w.block(999);
    const QString name = far->getElementName();
    for (int i = 1; i <= steps; ++i)
        far->setElementName(i == steps ? name : name + "_" + QString::number(i % 2));
    state.counters["undo_steps"] = w.stack().count();
    repaint(state, w, w.scene(), WindowAtScale1);
    w.stack().clear();
}

// The top-left 10 x 10 blocks, selected, dragged by the first of them in 50
// steps of (4, 2); the view repaints after every step, as the event loop
// would. Pressing, releasing and undoing the move are not timed; the release
// and its repaint are reported apart for MoveAll.
// With Selection::All, every block of the flow is selected and moved by one
// step.
enum class Selection
{
    Window,
    All
};

// Seconds per step of MoveAll, by flow size, for the ratio between sizes.
std::map<int, double> moveAllStep;

void drag(benchmark::State& state, int blocks, int columns, Selection selected)
{
    World& w = world(blocks, columns);
    w.show(w.scene(), WindowAtScale1);
    QSet<ElementBase*> selection;
    if (selected == Selection::All)
        for (int i = 0; i < blocks; ++i)
            selection.insert(w.block(i));
    else
        for (int row = 0; row < Window; ++row)
            for (int column = 0; column < Window; ++column)
                selection.insert(w.block(row * columns + column));
    const int steps = selected == Selection::All ? 1 : DragSteps;
    const int expectedSelection = selection.size();
    w.scene().notifySelectionChanged(selection, true);
    const QPointF grip = w.scene().itemFromElement(w.block(0))->sceneBoundingRect().center();
    const QPoint start = w.block(0)->getPosition();
    Testing::SceneGestures gestures(w.view());
    w.stack().clear();
    std::chrono::steady_clock::duration moving{};
    std::chrono::steady_clock::duration released{};
    for (auto _ : state)
    {
        state.PauseTiming();
        gestures.press(grip);
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        for (int step = 1; step <= steps; ++step)
        {
            gestures.move(grip + QPointF(4 * step, 2 * step));
            QCoreApplication::processEvents();
        }
        moving += std::chrono::steady_clock::now() - begin;
        state.PauseTiming();
        const auto releasing = std::chrono::steady_clock::now();
        gestures.release(grip + QPointF(4 * steps, 2 * steps));
        QCoreApplication::processEvents();
        // The first look-up after a drag may rebuild the scene's index.
        w.scene().itemAt(grip, QTransform());
        released += std::chrono::steady_clock::now() - releasing;
        w.stack().undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (w.block(0)->getPosition() != start ||
        w.scene().getSelectedElements().size() != expectedSelection)
        state.SkipWithError("the drag did not move the selection back and forth");
    state.counters["selected"] = w.scene().getSelectedElements().size();
    state.counters["s_per_step"] = benchmark::Counter(
        steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (selected == Selection::All && state.iterations() > 0)
    {
        const double step =
            std::chrono::duration<double>(moving).count() / double(state.iterations() * steps);
        moveAllStep[blocks] = step;
        state.counters["s_per_release"] =
            std::chrono::duration<double>(released).count() / double(state.iterations());
        if (blocks != 10 && moveAllStep.count(10) && moveAllStep[10] > 0)
            state.counters["to_10_blocks"] = step / moveAllStep[10];
    }
    w.stack().clear();
}

template <class F, class... A> void add(const std::string& name, F f, A... arguments)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& state) { f(state, arguments...); })
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerDeleteBenchmarks();
    // Grouped by flow: a world is built once for the benchmarks that follow it.
    add("MoveAll/flow/10", drag, 10, 5, Selection::All);
    add("Build/flow/1000", buildScene, 1000, 40);
    add("Build/plain/1000", buildPlain, 1000, 40);
    add("Repaint/flow/1000/whole", repaintScene, 1000, 40, WholeFlow);
    add("Repaint/plain/1000/whole", repaintPlain, 1000, 40, WholeFlow);
    add("Repaint/flow/1000/window", repaintScene, 1000, 40, WindowAtScale1);
    add("Repaint/plain/1000/window", repaintPlain, 1000, 40, WindowAtScale1);
    benchmark::RegisterBenchmark("Repaint/ratio/1000/whole", [](benchmark::State& state)
                                 { repaintRatio(state, 1000, 40, WholeFlow); })
        ->Iterations(15)
        ->Unit(benchmark::kMillisecond);
    add("RepaintWithHistory/0", repaintWithHistory, 0);
    add("RepaintWithHistory/1000", repaintWithHistory, 1000);
    add("Drag/flow/1000", drag, 1000, 40, Selection::Window);
    add("MoveAll/flow/1000", drag, 1000, 40, Selection::All);
    add("Drag/flow/250", drag, 250, 25, Selection::Window);
    add("Build/flow/250", buildScene, 250, 25);
    add("Repaint/flow/100/window", repaintScene, 100, 10, WindowAtScale1);
    add("Build/flow/100", buildScene, 100, 10);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    releaseDeleteBenchmarks();
    current.reset();
    return 0;
}
