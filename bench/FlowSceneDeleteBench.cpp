// Deleting a whole flow and undoing it as a user does: Select all, Delete
// and Undo through the actions of the offscreen main window, with the GUI
// plug-ins the application loads from the build's bin folder. The
// flow is the grid of the other flow scene benchmarks: each block linked to
// its right and its lower neighbour, so twice as many links as blocks.
//
// What to compare: s_delete_per_block and s_undo_per_block of the
// 1,000-block flow with those of the 100-block flow, measured first in the
// same run (delete_to_100 and undo_to_100, goal: at most 2); s_delete and
// s_undo, one Delete and one Undo with their repaint, for a user: a second
// or less each. s_select is the Select all before each Delete.
#include "FlowSceneDeleteBench.h"
#include "GridFlow.h"

#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/PinTestProject.h"

#include "Bench/CentralView.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PluginLocations.h"
#include "Bench/Project.h"
#include "Bench/UndoEngine.h"

#include "Weft/Core/ComponentVersion.h"

#include <QAction>
#include <QCoreApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using namespace Bench;

const char* const DefaultDocks[] = {"FlowDock", "PropertyDock", "PoolDock", "HelpDock",
                                    "HistoryDock"};

// The window with the plug-ins the application lists and the GUI plug-ins it
// loads, and a flow that each benchmark builds anew in it. One window serves
// every size: a second main window in one process may no longer repaint on
// the offscreen platform, which would hide the repaint from its figures.
class EditorWindow
{
public:
    EditorWindow()
    {
        // As the application starts: every plug-in beside it listed (the tool
        // bar's device menu is made of them), the default docks loaded
        // first, then every other GUI plug-in.
        // A block keeps the pin test plug-in, which lies elsewhere, listed.
        Project& project = *_project.project();
        _project.add(_project.flow(), "B0");
        ElementHelpers::synchronizePlugins(project, {QCoreApplication::applicationDirPath()});
        for (const char* name : DefaultDocks)
            if (PanelPluginElement* dock =
                    project.findPanelPlugin(name, Weft::Core::ComponentVersion()))
                dock->load();
        for (PanelPluginElement* plugin : project.getPanelPlugins())
        {
            plugin->load();
            _guiPlugins.push_back(plugin);
        }
        _window.resize(1600, 1000);
        _window.show();
        if (!QTest::qWaitForWindowExposed(&_window))
            throw std::runtime_error("the main window was never shown");
    }

    ~EditorWindow()
    {
        for (PanelPluginElement* plugin : _guiPlugins)
            plugin->unload();
    }

    // The grid of blocks in place of the flow's content, framed whole as a
    // project opened in the window is; no undo step.
    void build(int blocks, int columns)
    {
        FilterManagerElement* flow = _project.flow();
        {
            UndoEngine::ScopedLocker quiet;
            const QList<FilterElement*> previous = flow->getFilters();
            for (FilterElement* block : previous)
                flow->removeFilter(block);
            buildGridFlow(_project, blocks, columns);
        }
        _window.undoStack().clear();
        _window.get_centralView()->fitInSceneContent();
        QCoreApplication::processEvents();
    }

    // Triggers the action and lets the window repaint.
    void trigger(const char* name)
    {
        _window.findChild<QAction*>(name)->trigger();
        QCoreApplication::processEvents();
    }

    int blocks() const { return _project.flow()->getFilters().size(); }
    int guiPlugins() const { return int(_guiPlugins.size()); }
    int plugins() const { return _project.project()->getPlugins().size(); }
    int links() const { return _project.project()->getLinks().size(); }

private:
    Testing::PinTestProject _project{"FlowSceneBench"};
    Testing::AnsweringPresenter _presenter;
    MainWindow _window{_project.project(), nullptr};
    std::vector<PanelPluginElement*> _guiPlugins;
};

std::unique_ptr<EditorWindow> editor;

struct PerBlock
{
    double remove = 0;
    double undo = 0;
};

// Seconds per block of Delete and Undo, by flow size, for the ratios.
std::map<int, PerBlock> perBlock;

double seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void deleteAllAndUndo(benchmark::State& state, int blocks, int columns)
{
    if (!editor)
        editor = std::make_unique<EditorWindow>();
    EditorWindow* window = editor.get();
    window->build(blocks, columns);
    const int links = window->links();
    using Clock = std::chrono::steady_clock;
    Clock::duration selecting{};
    Clock::duration removing{};
    Clock::duration undoing{};
    bool restored = true;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        window->trigger("actionSelectAll");
        const auto selected = Clock::now();
        window->trigger("actionDelete");
        const auto removed = Clock::now();
        restored = restored && window->blocks() == 0 && window->links() == 0;
        window->trigger("actionUndo");
        const auto undone = Clock::now();
        restored = restored && window->blocks() == blocks && window->links() == links;
        selecting += selected - start;
        removing += removed - selected;
        undoing += undone - removed;
    }
    if (!restored)
        state.SkipWithError("Delete did not remove the flow, or Undo did not bring it back");
    const double iterations = double(state.iterations());
    if (iterations == 0)
        return;
    const PerBlock figures{seconds(removing) / iterations / blocks,
                           seconds(undoing) / iterations / blocks};
    perBlock[blocks] = figures;
    state.counters["blocks"] = blocks;
    state.counters["links"] = links;
    state.counters["gui_plugins"] = window->guiPlugins();
    state.counters["plugins"] = window->plugins();
    state.counters["s_select"] = seconds(selecting) / iterations;
    state.counters["s_delete"] = figures.remove * blocks;
    state.counters["s_undo"] = figures.undo * blocks;
    state.counters["s_delete_per_block"] = figures.remove;
    state.counters["s_undo_per_block"] = figures.undo;
    if (blocks != 100 && perBlock.count(100))
    {
        state.counters["delete_to_100"] = figures.remove / perBlock[100].remove;
        state.counters["undo_to_100"] = figures.undo / perBlock[100].undo;
    }
}

} // namespace

void releaseDeleteBenchmarks()
{
    editor.reset();
}

void registerDeleteBenchmarks()
{
    // The 100-block flow first: the 1,000-block one reports its ratios to it.
    for (const auto& [blocks, columns, iterations] :
         {std::tuple<int, int, int>{100, 10, 10}, std::tuple<int, int, int>{1000, 40, 3}})
    {
        benchmark::RegisterBenchmark(("DeleteAllAndUndo/flow/" + std::to_string(blocks)).c_str(),
                                     [blocks = blocks, columns = columns](benchmark::State& state)
                                     { deleteAllAndUndo(state, blocks, columns); })
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
    }
}
