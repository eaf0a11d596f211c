// The firmware tool bar's start and end: the SDK registry loading 200 stored
// SDKs with their variables, then taking them back when it goes; and the
// build model on a fake kit and the test device plug-in: an SDK's options
// read when the Build action opens its first dialog, the block element of
// an engine block, a configuration read from a project, and a build's
// configure step.
#include "OffscreenBenchMain.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/BuildThread.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/KestrelHelper.h"
#include "Bench/SdkMap.h"
#include "Bench/Testing/FakeKit.h"
#include "Bench/Testing/GeneratorDouble.h"
#include "Bench/Testing/KxTestProject.h"
#include "Bench/Testing/StandInTool.h"
#include "Hub/BlockDesignerBase.h"

#include <QElapsedTimer>

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

namespace
{

void BM_SdkMapLoadExportAndDestroy(benchmark::State& state)
{
    QTemporaryDir store;
    QCoreApplication::setOrganizationName("QuillbenchBench");
    QCoreApplication::setApplicationName("KestrelBuildBench");
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());
    QVariantList items;
    for (int i = 0; i < state.range(0); ++i)
        items.append(QStringList{QString("sdk-%1").arg(i), QString("/opt/sdks/sdk-%1").arg(i)});
    QSettings().setValue(Bench::SdkMap::SettingsKey, items);

    for (auto _ : state)
    {
        Bench::SdkMap sdks;
        sdks.load(true);
        benchmark::DoNotOptimize(sdks.size());
    }
}
BENCHMARK(BM_SdkMapLoadExportAndDestroy)->Arg(200)->Unit(benchmark::kMillisecond);

// 200 sensor options in chains ten deep over four option files, 50 firmware
// options in sdk.properties; the environment made and its options read.
void BM_LoadOptions(benchmark::State& state)
{
    Bench::Testing::FakeKit kit;
    Bench::Testing::GeneratorDouble generator;
    std::string sdk = "fw-config.version = 1\n";
    for (int i = 0; i < 50; ++i)
    {
        const std::string key = "fw-config.fw.F" + std::to_string(i) + ".";
        sdk += key + "type.definition = CFG_F" + std::to_string(i) + "\n" + key + "name = F\n" +
               key + "values = 0;1;2\n" + key + "values.false = 0\n" + key + "value.1.name = One\n";
    }
    kit.writeSdkProperties(sdk);
    const char* const files[] = {"sources/ASensorConfig.properties", "BSensorConfig.properties",
                                 "Cconfig.properties", "DConfig.properties"};
    for (int file = 0; file < 4; ++file)
    {
        std::string text;
        for (int i = file * 50; i < file * 50 + 50; ++i)
        {
            const std::string key = "sensor.S" + std::to_string(1000 + i) + ".";
            text += key + "values = OFF;ON\n" + key + "type.definition = CFG_S" +
                    std::to_string(i) + "\n" + key + "name = Sensor " + std::to_string(i) + "\n";
            if (i % 10 != 0)
                text += key + "depends = S" + std::to_string(999 + i) + "\n";
        }
        kit.write(files[file], text);
    }

    for (auto _ : state)
    {
        Bench::BuildEnvironment environment(&generator, kit.getHome(), "*.bin", kit.getSdkDir());
        environment.loadOptions();
        if (environment.getSensorOptionMap().size() != 200 ||
            environment.getFirmwareOptionMap().size() != 50)
            state.SkipWithError("options missing");
    }
}
BENCHMARK(BM_LoadOptions)->Unit(benchmark::kMillisecond);

// The last of 2,000 blocks in 20 flows, each with three levels of groups.
void BM_AsElement(benchmark::State& state)
{
    Bench::Testing::KxTestProject kx("KestrelBuildBench");
    Bench::FilterElement* last = nullptr;
    for (int flow = 0; flow < 20; ++flow)
    {
        Bench::FilterGroupElementBase* container =
            kx.project().createFilterManager(QString("Flow%1").arg(flow));
        for (int level = 0; level < 4; ++level)
        {
            for (int block = 0; block < 25; ++block)
                last = kx.add(container, QString("B%1").arg(block), "TestSensor");
            if (level < 3)
                container = container->createGroup(QString("G%1").arg(level));
        }
    }
    const Weft::Core::Filter& block = *last->getInternalFilter();
    for (auto _ : state)
        benchmark::DoNotOptimize(Bench::KestrelHelper::asElement(block));
}
BENCHMARK(BM_AsElement)->Unit(benchmark::kMicrosecond);

// initialize over a device with 50 sensors each feeding a designer, and 20
// embeddable groups.
void BM_InitializeConfiguration(benchmark::State& state)
{
    Bench::Testing::KxTestProject kx("KestrelBuildBench");
    Bench::Testing::FakeKit kit;
    Bench::Testing::GeneratorDouble generator;
    kit.write("kitSensorConfig.properties", "version = 1\nsensor.acc.values = OFF;ON\n"
                                            "sensor.acc.type.vsensor = VSENSOR_ID_ACCELEROMETER\n");
    Bench::FilterElement* device = kx.add(kx.main(), "D", "KXTEST");
    for (int i = 0; i < 50; ++i)
    {
        Bench::FilterElement* sensor = kx.add(kx.main(), QString("S%1").arg(i), "TestSensor");
        Bench::FilterElement* designer =
            kx.add(kx.main(), QString("C%1").arg(i), "CustomSensorDesigner");
        kx.linkDevice(device, sensor);
        kx.link(sensor, "sensorHandle", designer, "sensorHandle#0");
    }
    for (int i = 0; i < 20; ++i)
        kx.other()->createGroup(QString("P%1").arg(i))->createEmbeddableGroup("E");
    Bench::BuildEnvironment environment(&generator, kit.getHome(), "*.bin", kit.getSdkDir());
    Bench::BuildConfiguration configuration(&environment);
    for (auto _ : state)
    {
        configuration.reset();
        configuration.initialize(device);
        if (configuration.getDesignerBlocks().size() != 50 ||
            configuration.getGroupsEmbeddable().size() != 20)
            state.SkipWithError("blocks missing");
    }
}
BENCHMARK(BM_InitializeConfiguration)->Unit(benchmark::kMillisecond);

// A KX51xx build of state.range(0) sources (50 designers, each with its own
// include and source folder, and the wrappers the generator writes for them)
// and 30 options: the configure step writes both headers and the Makefile;
// make and the size tool are stand-ins that exit at once.
void BM_ConfigureStep(benchmark::State& state)
{
    const int designers = 50;
    const int filesPerDesigner = (static_cast<int>(state.range(0)) - designers) / designers;
    Bench::Testing::KxTestProject kx("KestrelBuildBench");
    Bench::Testing::FakeKit kit;
    Bench::Testing::TemporaryFolder work;
    Bench::Testing::GeneratorDouble generator;
    std::string options = "fw-config.version = 1\n", fwTemplate, sensorTemplate;
    for (int i = 0; i < 20; ++i)
    {
        const std::string key = "fw-config.fw.F" + std::to_string(i) + ".";
        options += key + "type.definition = CFG_F" + std::to_string(i) + "\n" + key + "name = F\n" +
                   key + "values = 0;1\n";
        fwTemplate += "#define F" + std::to_string(i) + " @CFG_F" + std::to_string(i) + "@\n";
    }
    for (int i = 0; i < 10; ++i)
    {
        const std::string key = "fw-config.sensor.S" + std::to_string(i) + ".";
        options +=
            key + "type.definition = CFG_S" + std::to_string(i) + "\n" + key + "values = OFF;ON\n";
        sensorTemplate += "#define S" + std::to_string(i) + " @CFG_S" + std::to_string(i) + "@\n";
    }
    kit.writeSdkProperties(options);
    kit.writeKx51xxTemplates(
        fwTemplate, sensorTemplate,
        "TOOLS=@TOOLCHAIN_PATH@\nINC=@INCLUDE_DIRS@\nDEFS=@C_DEFINES@\n"
        "OBJS=@OBJ_LIST@\nall: bin/@OUTPUTNAME@.elf\n"
        "@TARGETS_FILES@@FILES_DEPENDENCY@",
        "bin/@OBJECTFILENAME@: @SOURCEFILE@\n\t$(CC) $(C_FLAGS) -c $< -o $@\n");
    Bench::Testing::StandInTool quick;
    quick.write(kit.getToolsDir() + "make");
    quick.write(kit.getToolchainBinDir() + "arm-none-eabi-size");

    Bench::FilterElement* device = kx.add(kx.main(), "D", "KXTEST");
    Bench::FilterElement* from = kx.add(kx.main(), "S", "TestSensor");
    kx.linkDevice(device, from);
    for (int d = 0; d < designers; ++d)
    {
        Bench::FilterElement* designer =
            kx.add(kx.main(), QString("C%1").arg(d), "CustomSensorDesigner");
        kx.link(from, "sensorHandle", designer, "sensorHandle#0");
        from = designer;
        const std::string folder = "designer " + std::to_string(d) + "/";
        for (int f = 0; f < filesPerDesigner; ++f)
            work.write(folder + "src/source_" + std::to_string(f) + ".c", "");
        work.write(folder + "include/api.h", "");
        auto* block = dynamic_cast<Hub::BlockDesignerBase*>(designer->getInternalFilter());
        block->getSourceDirProperty().set(work.path() + folder + "src");
        block->getIncludeDirProperty().set(work.path() + folder + "include");
    }
    Bench::BuildEnvironment environment(&generator, kit.getHome(), "*.bin", kit.getSdkDir());
    Bench::BuildConfiguration configuration(&environment);
    configuration.initialize(device);

    // The step is timed from its first log line to the one that starts the
    // build, on the build thread itself; the tools' runs are left out.
    for (auto _ : state)
    {
        Bench::BuildThread thread(&configuration);
        QElapsedTimer clock;
        qint64 startNs = 0, endNs = 0;
        QObject::connect(
            &thread, &Bench::BuildThread::taskLog, &thread,
            [&](const QString& text)
            {
                if (text == "Configuring files...")
                    clock.start();
                else if (text == "Building firmware...")
                    endNs = clock.nsecsElapsed();
            },
            Qt::DirectConnection);
        thread.start();
        thread.wait();
        if (!thread.hasSucceeded())
            state.SkipWithError("the build failed");
        state.SetIterationTime(static_cast<double>(endNs - startNs) / 1e9);
    }
    state.counters["sources"] = static_cast<double>(designers * (filesPerDesigner + 1));
}
BENCHMARK(BM_ConfigureStep)->Arg(500)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
