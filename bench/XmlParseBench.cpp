// Opening a project whose root carries one large attribute: the time must
// grow linearly with the attribute's size (items are bytes of the file).
#include "Bench/Project.h"
#include "Bench/ProjectLoader.h"
#include "Bench/Testing/TestProject.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "OffscreenBenchMain.h"

namespace
{

QString largeAttributeFile(const QTemporaryDir& folder, int megabytes)
{
    const QString path = folder.filePath(QString("large%1.flow").arg(megabytes));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("<Project format=\"3.0.0\" note=\"");
    file.write(QByteArray(megabytes * 1024 * 1024, 'x'));
    file.write("\">\n\t<FilterManager name=\"Main\"/>\n</Project>\n");
    return path;
}

void BM_LoadLargeAttribute(benchmark::State& state)
{
    const int megabytes = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    const QString path = largeAttributeFile(folder, megabytes);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto project = std::make_unique<Bench::Testing::TestProject>("XmlParseBench");
        Bench::ProjectLoader loader(project->get());
        state.ResumeTiming();
        loader.load(path);
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

} // namespace

BENCHMARK(BM_LoadLargeAttribute)->Arg(1)->Arg(8)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
