// One run of a build thread as a test sees it: the signals received in the
// test's event loop, in order, as lines ("log: <text>", "file: <path> <editable>",
// "finished", "failed: <reason>").
#pragma once

#include "Bench/BuildThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

struct BuildRun
{
    std::vector<std::string> events;
    std::vector<std::string> logs;
    std::vector<std::pair<std::string, bool>> files;
    int finished = 0;
    int failed = 0;
    std::string reason;
    bool succeeded = false;

    // The logs joined by line breaks, for searching.
    std::string allLogs() const
    {
        std::string text;
        for (const std::string& log : logs)
            text += log + "\n";
        return text;
    }
};

// Starts the thread and waits in an event loop for it to end (a minute at
// most); exactly one of the two end signals must have come.
inline BuildRun runBuild(BuildThread& thread)
{
    BuildRun run;
    QObject receiver;
    QObject::connect(&thread, &BuildThread::taskLog, &receiver,
                     [&run](const QString& text)
                     {
                         run.logs.push_back(text.toStdString());
                         run.events.push_back("log: " + text.toStdString());
                     });
    QObject::connect(&thread, &BuildThread::fileGenerated, &receiver,
                     [&run](const QString& file, bool editable)
                     {
                         run.files.emplace_back(file.toStdString(), editable);
                         run.events.push_back("file: " + file.toStdString());
                     });
    QObject::connect(&thread, &BuildThread::taskFinished, &receiver,
                     [&run]
                     {
                         ++run.finished;
                         run.events.push_back("finished");
                     });
    QObject::connect(&thread, &BuildThread::taskFailed, &receiver,
                     [&run](const QString& reason)
                     {
                         ++run.failed;
                         run.reason = reason.toStdString();
                         run.events.push_back("failed: " + reason.toStdString());
                     });
    QEventLoop loop;
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    thread.start();
    loop.exec();
    EXPECT_TRUE(thread.wait(1000)) << "the build did not end";
    QCoreApplication::sendPostedEvents();
    run.succeeded = thread.hasSucceeded();
    EXPECT_EQ(1, run.finished + run.failed) << "one end signal";
    EXPECT_EQ(run.succeeded, run.finished == 1);
    return run;
}

} // namespace Testing
} // namespace Bench
