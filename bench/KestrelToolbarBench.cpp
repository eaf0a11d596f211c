// The firmware tool bar in the main window, on the test device plug-ins
// (loaded once, outside the measured parts): building it and adopting the
// device block, the serial-port refresh over 64 ttys, its share of the
// project's element events, and a migration of 500 blocks to another chip
// with its three phases (disable, move, enable) measured apart; its
// dialogs and threads: the build configuration dialog over a large SDK
// (built, and one check-box click with the dependency pass it runs), the
// IDE project of a debug request with 100 include folders, and the flash
// dialog's own overhead from Flash pressed to the outcome on a device that
// connects at once; and a call of the published build configuration from
// Lua through the tool bar's module.
#include "OffscreenBenchMain.h"

#include "Bench/BuildConfigDialog.h"
#include "Bench/BuildConfiguration.h"
#include "Bench/BuildDebugger.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/DebugThread.h"
#include "Bench/DialogPresenter.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/FlashDialog.h"
#include "Bench/KestrelToolbar.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/FakeKit.h"
#include "Bench/Testing/GeneratorDouble.h"
#include "Bench/Testing/KxTestProject.h"
#include "Bench/Testing/LuaPlugin.h"
#include "Bench/Testing/TestPlugins.h"
#include "Bench/Testing/TestProject.h"
#include "DeviceIOTest/FakeSysfs.h"
#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockDeviceBase.h"
#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptValue.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Environment.h>
#include <Poco/File.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>

// The benchmarks share one lazily built Stage: it fakes the serial devices, registers the test
// plug-ins and holds the project and its window. A benchmark that needs blocks fills the project
// with flows, drives a tool bar or a dialog through its child widgets or direct calls, and empties
// the project at the end, so the next one starts without flows. Setup and teardown are kept out of
// the figures by pausing the timer or by standing outside the loop. The option dialog benchmarks
// use a LargeConfiguration of their own instead. The Stage is destroyed through the callback that
// main passes on.
static void registerKestrelToolbarResources()
{
    // The macro declares an external function, which inside a namespace would be looked up under
    // the wrong name; hence this wrapper at global scope, called from Stage.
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
        // Each round makes one USB device with one tty. For i = 7 that is device 1-7 with 0403
        // where the other 63 carry 0483, the product text "Adapter 7", the interface 1-7:1.0 and
        // the port ttyUSB7.
        for (int i = 0; i < 64; ++i)
        {
            const std::string name = "1-" + std::to_string(i);
            const auto device = sysfs.usbDevice(name, i == 7 ? "0403" : "0483", "6001");
            sysfs.deviceFile(device, "product", "Adapter " + std::to_string(i));
            sysfs.tty("ttyUSB" + std::to_string(i), sysfs.interfaceOf(device, name + ":1.0"));
        }
        // The variable belongs to the process, so it holds for each tool bar made later; it is set
        // once the fake tree is complete.
        Poco::Environment::set("QB_SYSFS_ROOT", sysfs.root());
        kxtest = plugin("KXTEST", "1.0.0", "WeftPluginKXTEST-1.0.0.so");
        plugin("KXTEST", "2.0.0", "WeftPluginKXTEST-2.0.0.so");
        kxtestb = plugin("KXTESTB", "1.0.0", "WeftPluginKXTESTB-1.0.0.so");
        // Only this plug-in stays loaded. KXTESTB is left unloaded here, and the migration
        // benchmarks unload it again after each round.
        kxtest->load();
    }
    // Registers a plug-in with the project and tells it where its library lies, but does not load
    // it; that is left to the caller.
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
        // With fill(kxtest, 1, 3) the project gets "Flow 0" holding KXTEST, Sensor 1 and Sensor 2;
        // with 10 and 50 it gets 10 device blocks and 490 sensors. Benchmarks find blocks by these
        // names later.
        with->load();
        for (int f = 0; f < flows; ++f)
        {
            FilterManagerElement* flow = project->createFilterManager(QString("Flow %1").arg(f));
            for (int b = 0; b < blocksPerFlow; ++b)
            {
                const bool device = b == 0;
                // The device block's factory bears the plug-in's own name, so the same code serves
                // KXTEST and KXTESTB; the sensors come from the factory TestSensor.
                FilterElement* block = flow->createFilter(
                    device ? with->getElementName() : QString("Sensor %1").arg(b),
                    with->getFactory(device ? with->getElementName() : QString("TestSensor")));
                block->enable();
            }
        }
    }
    void empty()
    {
        // The list is asked for anew on each turn because a removal changes it. A project without
        // flows is left as it is.
        while (!project->getFilterManagers().isEmpty())
            project->removeFilterManager(project->getFilterManagers().first());
    }

    // The order of these members matters: the window takes the project's pointer, so the project
    // has to be constructed before it and, as destruction runs backwards, outlives it.
    Testing::TestProject project{"KestrelToolbarBench"};
    Testing::AnsweringPresenter presenter;
    MainWindow window{project.get(), nullptr};
    Testing::FakeKit kit{"kxtest", "1.0.0"};
    DeviceIOTest::FakeSysfs sysfs;
    // Both point to elements created through the project and are not deleted here.
    FilterPluginElement* kxtest = nullptr;
    FilterPluginElement* kxtestb = nullptr;
};

// Made on first use, gone before the application.
std::unique_ptr<Stage>& sharedStage()
{
    // Left alone, this static would be destroyed after main returns, when the QApplication is
    // gone, although the Stage holds a widget. Handing out the pointer itself lets main reset it
    // earlier.
    static std::unique_ptr<Stage> shared;
    return shared;
}

// Kept apart from sharedStage() so that the cleanup in main does not build a Stage just to destroy
// it when the chosen benchmarks never needed one.
Stage& stage()
{
    if (!sharedStage())
        sharedStage() = std::make_unique<Stage>();
    return *sharedStage();
}

// Compares the whole text and returns the first match, or null if there is none.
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
        // Called directly, so that adopting the device block falls inside the measured part
        // without an event loop having to run.
        bar->checkDevice();
        benchmark::DoNotOptimize(bar->getBuildConfiguration());
        // Destroying the tool bar is not part of the figure; the timer has to run again before the
        // loop turns.
        state.PauseTiming();
        bar.reset();
        state.ResumeTiming();
    }
    s.empty();
}
BENCHMARK(BM_ToolbarBuildAndAdopt)->Unit(benchmark::kMillisecond);

void BM_RefreshSerialPorts(benchmark::State& state)
{
    // Called for its side effects alone: the fake ttys and the variable that points to them must
    // exist before the tool bar is built.
    stage();
    KestrelToolbar bar(nullptr);
    auto* button = bar.findChild<QToolButton*>("SerialPort");
    for (auto _ : state)
    {
        QMenu* menu = button->menu();
        // Emitting the button's signal does what picking the entry would do, without opening a
        // menu. The entry is looked up on each pass, as a refresh may rebuild the list.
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
    // With argument 0 the pointer stays null and the loop gives the baseline. The tool bar's share
    // is the difference: 1 ms more per iteration would be 100 ns per change.
    if (state.range(0))
    {
        bar = std::make_unique<KestrelToolbar>(nullptr);
        bar->checkDevice();
    }
    PropertyElement& enabled =
        s.project->getFilterManagers().first()->findFilter("Sensor 1")->getProperty("Enabled");
    // The values alternate, so each set is a real change. The last one (i = 9999) writes "1" and
    // the next iteration begins with "0", which keeps this true across iterations.
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i)
            enabled.set(i % 2 ? "1" : "0");
    state.SetItemsProcessed(state.iterations() * 10000);
    // The tool bar goes first, so it does not have to follow the removal of the flow.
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
        // The answer has to be waiting before the entry is triggered, because the question comes
        // up while the signal is being handled.
        s.presenter.answerButton(QMessageBox::Ok); // the question
        state.ResumeTiming();
        emit button->triggered(entry(button->menu(), "KXTESTB"));
        state.PauseTiming();
        // Read while the tool bar still exists, but judged only after the cleanup, so that a
        // failed switch leaves no blocks behind for later benchmarks.
        const bool switched = bar->getDevicePlugin() == s.kxtestb;
        // The order counts: first the observer, then the blocks, which now belong to KXTESTB, and
        // only then their plug-in. Unloading it makes each round start from the same state.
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
// The count is fixed because paused time is not counted: left to choose for itself, the library
// would repeat the costly setup many times to fill its minimum time.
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
        // Loaded here so that its factories can be looked up and loading is charged to none of the
        // phases.
        s.kxtestb->load();
        // The blocks are collected before anything is moved, since setFactory takes a block from
        // one factory to another and would change the very lists being walked.
        QList<FilterElement*> blocks;
        for (FilterFactoryElement* factory : s.kxtest->getFactories())
            for (PinManagerElement* instance : factory->getInstances())
                blocks.append(static_cast<FilterElement*>(instance));
        const auto target = [&s](FilterElement* block)
        {
            // Only the device block's type is renamed. KXTEST becomes KXTESTB, while TestSensor is
            // looked up under the same name in the new plug-in.
            const QString type = block->getFactory()->getElementName();
            return s.kxtestb->getFactory(type == "KXTEST" ? QString("KXTESTB") : type);
        };
        // All three steps run for each argument, as each needs the state the one before it leaves;
        // the argument only decides which of them the timer sees. With 1, the blocks are disabled
        // and enabled unmeasured and the 500 setFactory calls are timed.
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
        // The timer must be running when the loop turns, because the next round begins by pausing
        // it.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MigrationPhase)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// 200 boolean sensor options in chains ten deep, 30 firmware options (check
// boxes and combo boxes in turn).
const Bench::Testing::FakeKit& writeLargeSdk(const Bench::Testing::FakeKit& kit)
{
    std::string sdk = "fw-config.version = 1\n";
    for (int i = 0; i < 30; ++i)
    {
        // F2 gets the values 0;1 and F3 gets 0;1;2, which makes the first a check box and the
        // second a combo box.
        const std::string key = "fw-config.fw.F" + std::to_string(i) + ".";
        sdk += key + "type.definition = CFG_F" + std::to_string(i) + "\n" + key + "name = F" +
               std::to_string(i) + "\n" + key + (i % 2 ? "values = 0;1;2\n" : "values = 0;1\n") +
               key + "values.false = 0\n";
    }
    for (int i = 0; i < 200; ++i)
    {
        // Counting from 1000 gives each name four digits, so sorting by name and by number agree
        // and row 199 of the list is S1199.
        const std::string key = "fw-config.sensor.S" + std::to_string(1000 + i) + ".";
        sdk += key + "values = OFF;ON\n" + key + "visible = true\n" + key +
               "type.definition = CFG_S" + std::to_string(i) + "\n";
        // Each option depends on the one before it, except at the start of a chain: S1191 depends
        // on S1190, and S1190 on nothing. That gives 20 separate chains.
        if (i % 10 != 0)
            sdk += key + "depends = S" + std::to_string(999 + i) + "\n";
    }
    kit.writeSdkProperties(sdk);
    return kit;
}

// A kit with the large SDK and a configuration over it. The members depend on one another in the
// order they are declared, so they must not be rearranged.
struct LargeConfiguration
{
    // The body runs after the members are built, so the SDK file is already written when the
    // options are loaded.
    LargeConfiguration() { environment.loadOptions(); }
    Bench::Testing::FakeKit kit;
    // Here for the effect of its initialiser, which writes the SDK properties after the kit exists
    // and before the environment is built on its folders.
    const Bench::Testing::FakeKit& written = writeLargeSdk(kit);
    Bench::Testing::GeneratorDouble generator;
    Bench::BuildEnvironment environment{&generator, kit.getHome(), "*.bin", kit.getSdkDir()};
    Bench::BuildConfiguration configuration{&environment};
};

void BM_BuildConfigDialogConstruction(benchmark::State& state)
{
    LargeConfiguration large;
    for (auto _ : state)
    {
        // The dialog is also destroyed inside the loop, so the figure covers building and tearing
        // down.
        Bench::BuildConfigDialog dialog(&large.configuration, nullptr);
        benchmark::DoNotOptimize(dialog.findChild<QTreeWidget*>("lstSensorOptions"));
    }
}
BENCHMARK(BM_BuildConfigDialogConstruction)->Unit(benchmark::kMillisecond);

// The last option of a chain, switched on and off: its nine requirements
// follow each time.
void BM_BuildConfigDialogCheckBoxClick(benchmark::State& state)
{
    LargeConfiguration large;
    Bench::BuildConfigDialog dialog(&large.configuration, nullptr);
    auto* list = dialog.findChild<QTreeWidget*>("lstSensorOptions");
    // Row 199 is S1199, the end of the last chain, which reaches back to S1190 in row 190.
    QTreeWidgetItem* last = list->topLevelItem(199);
    bool on = false;
    for (auto _ : state)
    {
        // Switching each time makes each iteration a real change; requiring the chain and
        // releasing it take turns, and the figure is their average.
        on = !on;
        last->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // The chain's head is disabled while another option requires it. This can be seen only when
    // the last click switched the option on, that is, after an odd number of iterations.
    if (!list->topLevelItem(190)->isDisabled() && on)
        state.SkipWithError("the chain was not required");
}
BENCHMARK(BM_BuildConfigDialogCheckBoxClick)->Unit(benchmark::kMillisecond);

// 50 selected designers, each with an include and a source folder.
void BM_GenerateIdeProject(benchmark::State& state)
{
    Stage& s = stage();
    // A kit and generator of their own, for another chip than the Stage's; only the project and
    // its plug-in are shared.
    Bench::Testing::FakeKit kit("kx5199");
    Bench::Testing::GeneratorDouble generator("kx5199");
    kit.write("config/.cproject.in",
              "<cproject>\n<tool id=\"xgd.gnuarmeclipse.managedbuild.cross.tool.c.compiler."
              "1784730686\" name=\"Cross ARM C Compiler\" "
              "superClass=\"xgd.gnuarmeclipse.managedbuild.cross.tool.c.compiler\">\n</tool>\n"
              "</cproject>\n");
    kit.write("config/.project.in", "<name>@PROJECT_NAME@</name>\n");
    kit.write("config/.settings/language.settings.xml", "<language/>\n");
    kit.write("config/.settings/xgd.gnuarmeclipse.managedbuild.cross.prefs.in",
              "path=@TOOLCHAIN_PATH@\n");
    // The source container list is XML inside an attribute value, hence the escaped brackets.
    kit.write("config/Kestrel.launch.in",
              "<launchConfiguration><stringAttribute key=\"src\" value=\"&lt;sourceContainers&gt;"
              "&lt;/sourceContainers&gt;\"/></launchConfiguration>\n");
    Bench::BuildEnvironment environment(&generator, kit.getHome(), "*.bin", kit.getSdkDir());
    Bench::BuildConfiguration configuration(&environment);
    const Bench::Testing::TemporaryFolder folders;
    FilterManagerElement* flow = s.project->createFilterManager("Designers");
    for (int i = 0; i < 50; ++i)
    {
        FilterElement* element =
            flow->createFilter(QString("C%1").arg(i), s.kxtest->getFactory("CustomSensorDesigner"));
        element->enable();
        auto* designer = dynamic_cast<Hub::BlockDesignerBase*>(element->getInternalFilter());
        const std::string include = folders.path() + "inc" + std::to_string(i);
        const std::string source = folders.path() + "src" + std::to_string(i);
        // The folders are created on disk before their paths go into the properties.
        Poco::File(include).createDirectories();
        Poco::File(source).createDirectories();
        designer->getIncludeDirProperty().set(include);
        designer->getSourceDirProperty().set(source);
        configuration.addSelectedDesignerBlock(designer);
    }
    Bench::BuildDebugger debugger;
    Bench::DebugThread thread(&configuration, &debugger);
    // No build runs here, so the build directory is made by hand before the project is generated.
    Poco::File(configuration.getBuildDirPath()).createDirectories();
    // The method is called directly and the thread is not started, so the work is done and timed
    // on this thread.
    for (auto _ : state)
        thread.generateIdeProject();
    s.empty();
}
BENCHMARK(BM_GenerateIdeProject)->Unit(benchmark::kMillisecond);

// Flash pressed to the outcome shown, the device connecting at once.
void BM_FlashPressedToFinished(benchmark::State& state)
{
    Stage& s = stage();
    s.fill(s.kxtest, 1, 1);
    // A static setting, made before the first press so that each flash of this benchmark meets it.
    Bench::Testing::KxTestProject::setConnectBehaviour("ok");
    FilterElement* element = s.project->getFilterManagers().first()->findFilter("KXTEST");
    // The cast to a reference throws if the block is not a device, instead of yielding a null to
    // be used below.
    auto& device = dynamic_cast<Hub::BlockDeviceBase&>(*element->getInternalFilter());
    Bench::BuildEnvironment environment(device.getFirmwareGenerator(), s.kit.getHome(), "*.bin",
                                        s.kit.getSdkDir());
    Bench::BuildConfiguration configuration(&environment);
    Bench::FlashDialog dialog(&configuration, element, false, nullptr);
    auto* flash = dialog.findChild<QPushButton*>("btnFlash");
    auto* status = dialog.findChild<QLabel*>("lblStatus");
    for (auto _ : state)
    {
        flash->click();
        // The outcome reaches the label through the event loop, which nobody else runs here.
        // processEvents returns at once when nothing is pending, so this polls and adds little
        // delay of its own.
        while (status->text() == "Flashing")
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (status->text() != "Success")
            state.SkipWithError("the flash failed");
    }
    // A flash starts every flow.
    for (FilterManagerElement* each : s.project->getFilterManagers())
        each->stop();
    s.empty();
}
BENCHMARK(BM_FlashPressedToFinished)->Unit(benchmark::kMillisecond);

// 10^6 calls of build:getFirmwareName() from a Lua loop: the project's Lua
// engine with the module the tool bar loaded and the configuration it
// published.
void BM_FirmwareNameFromLua(benchmark::State& state)
{
    const int callsPerLoop = 1000000;
    Stage& s = stage();
    PanelPluginElement* lua = Testing::loadLuaPlugin(*s.project, LUA_PLUGIN_PATH);
    s.fill(s.kxtest, 1, 2);
    auto bar = std::make_unique<KestrelToolbar>(nullptr);
    bar->checkDevice();
    Util::Scripting::ScriptEngine* engine = s.project->createScriptEngine("lua");
    // The loop runs inside Lua, so entering the engine from C++ is paid once per million calls and
    // hardly shows in the time per call.
    if (!engine->execute("function names(n) local last for i = 1, n do "
                         "last = build:getFirmwareName() end return last end"))
        throw std::runtime_error("the benchmark's Lua code failed");
    Util::Scripting::ScriptValue result;
    for (auto _ : state)
        if (!engine->call("names", result, {Util::Scripting::ScriptValue(callsPerLoop)}))
        {
            state.SkipWithError("the loop failed");
            break;
        }
    // Seconds per call (shown with an SI prefix: 500n is 500 ns).
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * callsPerLoop,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Taken down against the order of setup: the tool bar, the blocks, and the Lua plug-in last.
    bar.reset();
    s.empty();
    lua->unload();
    s.project->removePanelPlugin(lua);
}
BENCHMARK(BM_FirmwareNameFromLua)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv, [] { sharedStage().reset(); });
}
