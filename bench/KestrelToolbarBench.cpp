// The firmware tool bar's dialogs and threads: the build configuration
// dialog over a large SDK (built, and one check-box click with the
// dependency pass it runs), the IDE project of a debug request with 100
// include folders, and the flash dialog's own overhead from Flash pressed
// to the outcome on a device that connects at once.
#include "OffscreenBenchMain.h"

#include "Bench/BuildConfigDialog.h"
#include "Bench/BuildConfiguration.h"
#include "Bench/BuildDebugger.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/DebugThread.h"
#include "Bench/FlashDialog.h"
#include "Bench/Testing/FakeKit.h"
#include "Bench/Testing/GeneratorDouble.h"
#include "Bench/Testing/KxTestProject.h"
#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockDeviceBase.h"

#include <Poco/File.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

namespace
{

// 200 boolean sensor options in chains ten deep, 30 firmware options (check
// boxes and combo boxes in turn).
const Bench::Testing::FakeKit& writeLargeSdk(const Bench::Testing::FakeKit& kit)
{
    std::string sdk = "fw-config.version = 1\n";
    for (int i = 0; i < 30; ++i)
    {
        const std::string key = "fw-config.fw.F" + std::to_string(i) + ".";
        sdk += key + "type.definition = CFG_F" + std::to_string(i) + "\n" + key + "name = F" +
               std::to_string(i) + "\n" + key + (i % 2 ? "values = 0;1;2\n" : "values = 0;1\n") +
               key + "values.false = 0\n";
    }
    for (int i = 0; i < 200; ++i)
    {
        const std::string key = "fw-config.sensor.S" + std::to_string(1000 + i) + ".";
        sdk += key + "values = OFF;ON\n" + key + "visible = true\n" + key +
               "type.definition = CFG_S" + std::to_string(i) + "\n";
        if (i % 10 != 0)
            sdk += key + "depends = S" + std::to_string(999 + i) + "\n";
    }
    kit.writeSdkProperties(sdk);
    return kit;
}

struct LargeConfiguration
{
    LargeConfiguration() { environment.loadOptions(); }
    Bench::Testing::FakeKit kit;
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
    QTreeWidgetItem* last = list->topLevelItem(199);
    bool on = false;
    for (auto _ : state)
    {
        on = !on;
        last->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    if (!list->topLevelItem(190)->isDisabled() && on)
        state.SkipWithError("the chain was not required");
}
BENCHMARK(BM_BuildConfigDialogCheckBoxClick)->Unit(benchmark::kMillisecond);

// 50 selected designers, each with an include and a source folder.
void BM_GenerateIdeProject(benchmark::State& state)
{
    Bench::Testing::KxTestProject kx("KestrelToolbarBench");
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
    kit.write("config/Kestrel.launch.in",
              "<launchConfiguration><stringAttribute key=\"src\" value=\"&lt;sourceContainers&gt;"
              "&lt;/sourceContainers&gt;\"/></launchConfiguration>\n");
    Bench::BuildEnvironment environment(&generator, kit.getHome(), "*.bin", kit.getSdkDir());
    Bench::BuildConfiguration configuration(&environment);
    const Bench::Testing::TemporaryFolder folders;
    for (int i = 0; i < 50; ++i)
    {
        auto* designer = dynamic_cast<Hub::BlockDesignerBase*>(
            kx.add(kx.main(), QString("C%1").arg(i), "CustomSensorDesigner")->getInternalFilter());
        const std::string include = folders.path() + "inc" + std::to_string(i);
        const std::string source = folders.path() + "src" + std::to_string(i);
        Poco::File(include).createDirectories();
        Poco::File(source).createDirectories();
        designer->getIncludeDirProperty().set(include);
        designer->getSourceDirProperty().set(source);
        configuration.addSelectedDesignerBlock(designer);
    }
    Bench::BuildDebugger debugger;
    Bench::DebugThread thread(&configuration, &debugger);
    Poco::File(configuration.getBuildDirPath()).createDirectories();
    for (auto _ : state)
        thread.generateIdeProject();
}
BENCHMARK(BM_GenerateIdeProject)->Unit(benchmark::kMillisecond);

// Flash pressed to the outcome shown, the device connecting at once.
void BM_FlashPressedToFinished(benchmark::State& state)
{
    Bench::Testing::KxTestProject kx("KestrelToolbarBench");
    Bench::Testing::KxTestProject::setConnectBehaviour("ok");
    Bench::FilterElement* element = kx.add(kx.main(), "KXTEST", "KXTEST");
    auto& device = dynamic_cast<Hub::BlockDeviceBase&>(*element->getInternalFilter());
    Bench::Testing::FakeKit kit("kxtest");
    Bench::BuildEnvironment environment(device.getFirmwareGenerator(), kit.getHome(), "*.bin",
                                        kit.getSdkDir());
    Bench::BuildConfiguration configuration(&environment);
    Bench::FlashDialog dialog(&configuration, element, false, nullptr);
    auto* flash = dialog.findChild<QPushButton*>("btnFlash");
    auto* status = dialog.findChild<QLabel*>("lblStatus");
    for (auto _ : state)
    {
        flash->click();
        while (status->text() == "Flashing")
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (status->text() != "Success")
            state.SkipWithError("the flash failed");
    }
}
BENCHMARK(BM_FlashPressedToFinished)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
