// The firmware tool bar's start and end: the SDK registry loading 200 stored
// SDKs with their variables, then taking them back when it goes; and the
// build model on a fake kit: an SDK's options read when the Build action
// opens its first dialog.
#include "OffscreenBenchMain.h"

#include "Bench/BuildEnvironment.h"
#include "Bench/SdkMap.h"
#include "Bench/Testing/FakeKit.h"
#include "Bench/Testing/GeneratorDouble.h"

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

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
