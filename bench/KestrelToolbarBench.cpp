// The firmware tool bar in the main window, on the test device plug-ins
// (loaded once, outside the measured parts): building it and adopting the
// device block, the serial-port refresh over 64 ttys, its share of the
// project's element events, and a migration of 500 blocks to another chip
// with its three phases (disable, move, enable) measured apart.
#include "OffscreenBenchMain.h"

#include "Bench/DialogPresenter.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/KestrelToolbar.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/FakeKit.h"
#include "Bench/Testing/TestPlugins.h"
#include "Bench/Testing/TestProject.h"
#include "DeviceIOTest/FakeSysfs.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Environment.h>

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <memory>

static void registerKestrelToolbarResources()
{
    Q_INIT_RESOURCE(KestrelToolbar);
}

namespace
{

using namespace Bench;

// The project, the window and the plug-ins every benchmark shares.
struct Stage
{
    Stage()
    {
        registerKestrelToolbarResources();
        kit.exportHome();
        kit.writeSdkProperties();
        for (int i = 0; i < 64; ++i)
        {
            const std::string name = "1-" + std::to_string(i);
            const auto device = sysfs.usbDevice(name, i == 7 ? "0403" : "0483", "6001");
            sysfs.deviceFile(device, "product", "Adapter " + std::to_string(i));
            sysfs.tty("ttyUSB" + std::to_string(i), sysfs.interfaceOf(device, name + ":1.0"));
        }
        Poco::Environment::set("QB_SYSFS_ROOT", sysfs.root());
        kxtest = plugin("KXTEST", "1.0.0", "WeftPluginKXTEST-1.0.0.so");
        plugin("KXTEST", "2.0.0", "WeftPluginKXTEST-2.0.0.so");
        kxtestb = plugin("KXTESTB", "1.0.0", "WeftPluginKXTESTB-1.0.0.so");
        kxtest->load();
    }
    FilterPluginElement* plugin(const char* name, const char* version, const char* file)
    {
        FilterPluginElement* element =
            project->createFilterPlugin(name, Weft::Core::ComponentVersion(version));
        element->setPath(Testing::testPluginPath(file));
        return element;
    }
    // Flows of blocks of the plug-in: one device block each, sensors for the rest.
    void fill(FilterPluginElement* with, int flows, int blocksPerFlow)
    {
        with->load();
        for (int f = 0; f < flows; ++f)
        {
            FilterManagerElement* flow = project->createFilterManager(QString("Flow %1").arg(f));
            for (int b = 0; b < blocksPerFlow; ++b)
            {
                const bool device = b == 0;
                FilterElement* block = flow->createFilter(
                    device ? with->getElementName() : QString("Sensor %1").arg(b),
                    with->getFactory(device ? with->getElementName() : QString("TestSensor")));
                block->enable();
            }
        }
    }
    void empty()
    {
        while (!project->getFilterManagers().isEmpty())
            project->removeFilterManager(project->getFilterManagers().first());
    }

    Testing::TestProject project{"KestrelToolbarBench"};
    Testing::AnsweringPresenter presenter;
    MainWindow window{project.get(), nullptr};
    Testing::FakeKit kit{"kxtest", "1.0.0"};
    DeviceIOTest::FakeSysfs sysfs;
    FilterPluginElement* kxtest = nullptr;
    FilterPluginElement* kxtestb = nullptr;
};

// Made on first use, gone before the application.
std::unique_ptr<Stage>& sharedStage()
{
    static std::unique_ptr<Stage> shared;
    return shared;
}

Stage& stage()
{
    if (!sharedStage())
        sharedStage() = std::make_unique<Stage>();
    return *sharedStage();
}

QAction* entry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void BM_ToolbarBuildAndAdopt(benchmark::State& state)
{
    Stage& s = stage();
    s.fill(s.kxtest, 1, 3);
    for (auto _ : state)
    {
        auto bar = std::make_unique<KestrelToolbar>(nullptr);
        bar->checkDevice();
        benchmark::DoNotOptimize(bar->getBuildConfiguration());
        state.PauseTiming();
        bar.reset();
        state.ResumeTiming();
    }
    s.empty();
}
BENCHMARK(BM_ToolbarBuildAndAdopt)->Unit(benchmark::kMillisecond);

void BM_RefreshSerialPorts(benchmark::State& state)
{
    stage();
    KestrelToolbar bar(nullptr);
    auto* button = bar.findChild<QToolButton*>("SerialPort");
    for (auto _ : state)
    {
        QMenu* menu = button->menu();
        emit button->triggered(menu->actions().last()); // "Refresh"
        benchmark::DoNotOptimize(menu->actions().size());
    }
}
BENCHMARK(BM_RefreshSerialPorts)->Unit(benchmark::kMillisecond);

// 10,000 changes of a sensor's property, with the tool bar observing (1) or not (0).
void BM_PropertyEvents(benchmark::State& state)
{
    Stage& s = stage();
    s.fill(s.kxtest, 1, 2);
    std::unique_ptr<KestrelToolbar> bar;
    if (state.range(0))
    {
        bar = std::make_unique<KestrelToolbar>(nullptr);
        bar->checkDevice();
    }
    PropertyElement& enabled =
        s.project->getFilterManagers().first()->findFilter("Sensor 1")->getProperty("Enabled");
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i)
            enabled.set(i % 2 ? "1" : "0");
    state.SetItemsProcessed(state.iterations() * 10000);
    bar.reset();
    s.empty();
}
BENCHMARK(BM_PropertyEvents)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 500 blocks of KXTEST in ten flows switched to KXTESTB through the menu.
void BM_Migration(benchmark::State& state)
{
    Stage& s = stage();
    for (auto _ : state)
    {
        state.PauseTiming();
        s.fill(s.kxtest, 10, 50);
        auto bar = std::make_unique<KestrelToolbar>(nullptr);
        auto* button = bar->findChild<QToolButton*>("DeviceType");
        s.window.setWindowModified(false);         // nothing to save
        s.presenter.answerButton(QMessageBox::Ok); // the question
        state.ResumeTiming();
        emit button->triggered(entry(button->menu(), "KXTESTB"));
        state.PauseTiming();
        const bool switched = bar->getDevicePlugin() == s.kxtestb;
        bar.reset();
        s.empty();
        s.kxtestb->unload();
        if (!switched)
        {
            state.SkipWithError("the switch did not happen");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Migration)->Unit(benchmark::kMillisecond)->Iterations(3);

// Where the migration's time goes: the GUI core's three steps on the same
// project, one benchmark argument each (0 disable, 1 move, 2 enable).
void BM_MigrationPhase(benchmark::State& state)
{
    Stage& s = stage();
    for (auto _ : state)
    {
        state.PauseTiming();
        s.fill(s.kxtest, 10, 50);
        s.kxtestb->load();
        QList<FilterElement*> blocks;
        for (FilterFactoryElement* factory : s.kxtest->getFactories())
            for (PinManagerElement* instance : factory->getInstances())
                blocks.append(static_cast<FilterElement*>(instance));
        const auto target = [&s](FilterElement* block)
        {
            const QString type = block->getFactory()->getElementName();
            return s.kxtestb->getFactory(type == "KXTEST" ? QString("KXTESTB") : type);
        };
        if (state.range(0) == 0)
            state.ResumeTiming();
        for (FilterElement* block : blocks)
            block->disable();
        if (state.range(0) == 0)
            state.PauseTiming();
        if (state.range(0) == 1)
            state.ResumeTiming();
        for (FilterElement* block : blocks)
            block->setFactory(target(block));
        if (state.range(0) == 1)
            state.PauseTiming();
        if (state.range(0) == 2)
            state.ResumeTiming();
        for (FilterElement* block : blocks)
            block->enable();
        if (state.range(0) == 2)
            state.PauseTiming();
        s.empty();
        s.kxtestb->unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MigrationPhase)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv, [] { sharedStage().reset(); });
}
