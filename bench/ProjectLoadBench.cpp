// Loading and saving generated projects: blocks of an absent plug-in in one
// flow, each linked to the one before. The time per block should not grow
// with the size of the project. Loading a project whose root carries one
// large attribute: the time per byte should not grow with the attribute.
// The application started on the demo sample and on the demo with a flow of
// 1,000 more blocks, each to its window shown, with the build's plug-ins.
#include "Bench/Project.h"
#include "Bench/ProjectLoader.h"
#include "Bench/ProjectWriter.h"
#include "Bench/Testing/TestProject.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

#include "OffscreenBenchMain.h"

namespace
{

QByteArray chainedBlocks(int count)
{
    QByteArray text = "<Project format=\"3.0.0\">\n\t<FilterManager name=\"Main\">\n";
    for (int i = 0; i < count; ++i)
        text += "\t\t<Filter type=\"BlockGain\" pluginName=\"Absent\" name=\"B" +
                QByteArray::number(i) +
                "\">\n\t\t\t<Input name=\"in\" blocking=\"false\" bufferType=\"fifo\" "
                "bufferSize=\"1\"/>\n\t\t\t<Output name=\"out\"/>\n\t\t</Filter>\n";
    for (int i = 1; i < count; ++i)
        text += "\t\t<ScopedLink synchronous=\"true\" outFilter=\"B" + QByteArray::number(i - 1) +
                "\" outPin=\"out\" inFilter=\"B" + QByteArray::number(i) + "\" inPin=\"in\"/>\n";
    return text + "\t</FilterManager>\n</Project>\n";
}

QString chainedFile(const QTemporaryDir& folder, int count)
{
    const QString path = folder.filePath(QString("chain%1.flow").arg(count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(chainedBlocks(count));
    return path;
}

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

// One load of path into a fresh project; returns the seconds of the load alone.
double timeOneLoad(const QString& path)
{
    auto project = std::make_unique<Bench::Testing::TestProject>("ProjectLoadBench");
    Bench::ProjectLoader loader(project->get());
    const auto start = std::chrono::steady_clock::now();
    loader.load(path);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times only the loads: making and dropping the project is left out, and so
// is what runs between two loads. Returns the seconds of the loads.
template <typename Between>
double timeLoads(benchmark::State& state, const QString& path, Between between)
{
    double seconds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto project = std::make_unique<Bench::Testing::TestProject>("ProjectLoadBench");
        Bench::ProjectLoader loader(project->get());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        loader.load(path);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        project.reset();
        between();
        state.ResumeTiming();
    }
    return seconds;
}

double timeLoads(benchmark::State& state, const QString& path)
{
    return timeLoads(state, path, [] {});
}

void BM_LoadChainedBlocks(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    timeLoads(state, chainedFile(folder, count));
    state.SetItemsProcessed(state.iterations() * count);
}

// Beyond 1 MB, the time per byte is also given against that of the 1 MB
// file, loaded five times after each load of the large one, so that both see
// the same moments of a shared machine.
void BM_LoadLargeAttribute(benchmark::State& state)
{
    QTemporaryDir folder;
    const int megabytes = static_cast<int>(state.range(0));
    const QString path = largeAttributeFile(folder, megabytes);
    const QString reference = megabytes == 1 ? QString() : largeAttributeFile(folder, 1);
    double referenceSeconds = 0;
    int referenceLoads = 0;
    const double seconds = timeLoads(state, path,
                                     [&]
                                     {
                                         for (int i = 0; i < 5 && !reference.isEmpty(); ++i)
                                         {
                                             referenceSeconds += timeOneLoad(reference);
                                             ++referenceLoads;
                                         }
                                     });
    const double size = double(QFile(path).size());
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
    if (referenceLoads == 0)
        return;
    const double perByte = seconds / (double(state.iterations()) * size);
    state.counters["x 1 MB"] =
        perByte / (referenceSeconds / (double(referenceLoads) * double(QFile(reference).size())));
}

void BM_SaveChainedBlocks(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    Bench::Testing::TestProject project("ProjectLoadBench");
    Bench::ProjectLoader loader(project.get());
    loader.load(chainedFile(folder, count));
    for (auto _ : state)
    {
        std::ostringstream out;
        Bench::ProjectWriter(*project).write(out);
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The demo with a second flow, not started: a sine feeding a chain of 999
// low-pass filters of the demo's own plug-in.
QByteArray demoWithLargeFlow(const QByteArray& demo)
{
    QByteArray flow = "\t<FilterManager color=\"#cc8844\" minPeriod=\"100\" name=\"Large\">\n";
    const QByteArray plugin = "pluginName=\"SignalProcessing\" pluginVersion=\"1.3.3\"";
    const auto at = [](int i)
    {
        return " x=\"" + QByteArray::number(i % 40 * 200) + "\" y=\"" +
               QByteArray::number(i / 40 * 150) + "\"";
    };
    flow += "\t\t<Filter name=\"B0\" " + plugin + " type=\"FilterWaveGenerator\"" + at(0) +
            ">\n\t\t\t<Output name=\"wave\"/>\n\t\t</Filter>\n";
    for (int i = 1; i < 1000; ++i)
        flow += "\t\t<Filter name=\"B" + QByteArray::number(i) + "\" " + plugin +
                " type=\"FilterButterworthFilter\"" + at(i) +
                ">\n\t\t\t<Input blocking=\"false\" bufferSize=\"1\" bufferType=\"fifo\" "
                "name=\"signal\"/>\n\t\t\t<Output name=\"signalFiltered\"/>\n\t\t</Filter>\n";
    for (int i = 1; i < 1000; ++i)
        flow += "\t\t<ScopedLink inFilter=\"B" + QByteArray::number(i) +
                "\" inPin=\"signal\" outFilter=\"B" + QByteArray::number(i - 1) + "\" outPin=\"" +
                (i == 1 ? "wave" : "signalFiltered") + "\" synchronous=\"true\"/>\n";
    flow += "\t</FilterManager>\n";
    QByteArray large = demo;
    large.insert(large.indexOf("\t<Slides>"), flow);
    return large;
}

// Seconds from the start of the application on path to its window shown: a
// command-line script, run once the window is shown, ends it there.
double timeOneStart(const QString& path, const QProcessEnvironment& environment)
{
    QProcess application;
    application.setProcessEnvironment(environment);
    application.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    application.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    application.start(APPLICATION, {path, "--nosplash", "--noconfig", "--ignore-autosave",
                                    "--trust", "--lua", "os.exit(0)"});
    if (!application.waitForFinished(120000) || application.exitStatus() != QProcess::NormalExit ||
        application.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) * 1e-9;
}

// The two starts in turn, so that both see the same moments of a shared
// machine; "x demo" is the large project's start against the demo's.
void BM_StartOnProject(benchmark::State& state)
{
    QTemporaryDir folder;
    QTemporaryDir home;
    const QString projects = folder.filePath("my projects");
    QDir().mkpath(projects);
    QFile demoFile(DEMO_PROJECT);
    demoFile.open(QIODevice::ReadOnly);
    const QByteArray demo = demoFile.readAll();
    const QString demoPath = projects + "/demo.flow";
    const QString largePath = projects + "/large.flow";
    for (const auto& file :
         {std::make_pair(demoPath, demo), std::make_pair(largePath, demoWithLargeFlow(demo))})
    {
        QFile out(file.first);
        out.open(QIODevice::WriteOnly);
        out.write(file.second);
    }
    // Fresh user folders: no configuration, history or autosave of the user's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_QUICK_BACKEND", "software");
    double demoSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state)
    {
        const double demoStart = timeOneStart(demoPath, environment);
        const double largeStart = timeOneStart(largePath, environment);
        if (demoStart < 0 || largeStart < 0)
        {
            state.SkipWithError("the application did not start and end");
            return;
        }
        demoSeconds += demoStart;
        largeSeconds += largeStart;
    }
    const double starts = double(state.iterations());
    state.counters["demo_s"] = demoSeconds / starts;
    state.counters["large_s"] = largeSeconds / starts;
    state.counters["x demo"] = largeSeconds / demoSeconds;
}

} // namespace

BENCHMARK(BM_StartOnProject)->Iterations(5)->Unit(benchmark::kSecond);
BENCHMARK(BM_LoadChainedBlocks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveChainedBlocks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// Megabytes of the attribute.
BENCHMARK(BM_LoadLargeAttribute)->Arg(1)->Arg(8)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
