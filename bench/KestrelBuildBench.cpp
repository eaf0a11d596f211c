// The firmware tool bar's start and end: the SDK registry loading 200 stored
// SDKs with their variables, then taking them back when it goes.
#include "OffscreenBenchMain.h"

#include "Bench/SdkMap.h"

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

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
