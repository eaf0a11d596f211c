// What the launcher tests share: the user's folders, settings and the
// application folder in temporary places, a presenter answering every box,
// and a way to look at the running program once its event loop runs.
#pragma once

#include "Bench/AutosaveStore.h"
#include "Bench/HelpEngine.h"
#include "Bench/ProjectTrust.h"
#include "Bench/Testing/AnsweringPresenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace Bench
{
namespace Testing
{

class LauncherFixture : public ::testing::Test
{
protected:
    explicit LauncherFixture(const char* applicationName)
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        {
            _environment[name] = qgetenv(name);
            qputenv(name, _home.filePath(name).toUtf8());
        }
        QCoreApplication::setOrganizationName("QuillbenchTest");
        QCoreApplication::setApplicationName(applicationName);
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, _home.filePath("store"));
        HelpEngine::setApplicationDirectory(_applicationFolder.path());
        // The files the tests open run their code, as with --trust; the trust
        // tests turn it off.
        ProjectTrust::setTrustEverything(true);
    }

    ~LauncherFixture() override
    {
        ProjectTrust::setTrustEverything(false);
        HelpEngine::setApplicationDirectory(QString());
        QDir::setCurrent(_startup);
        for (const auto& variable : _environment)
            qputenv(variable.first.c_str(), variable.second);
    }

    // Runs startUp; once its own event loop runs (not a start-up step that
    // processes events), observe looks and the loop ends with 0. With
    // endsByItself the program under test must end its loop after observe;
    // when it has not after a generous while, the loop ends with 99.
    int runObserved(const std::function<int()>& startUp, const std::function<void()>& observe,
                    bool endsByItself = false)
    {
        QTimer check;
        check.setInterval(10);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        watchdog.setInterval(30000);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        QObject::connect(&check, &QTimer::timeout,
                         [&]
                         {
                             if (QThread::currentThread()->loopLevel() == 0)
                                 return;
                             check.stop();
                             _loopRan = true;
                             if (observe)
                                 observe();
                             if (endsByItself)
                                 watchdog.start();
                             else
                                 QCoreApplication::exit(0);
                         });
        check.start();
        return startUp();
    }

    // A file of that text, its folders made.
    static QString writeFile(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // The autosave files every instance left.
    static QStringList autosaves()
    {
        QStringList found;
        QDirIterator files(AutosaveStore::defaultRoot(), {"~*.flow"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            found << files.next();
        return found;
    }

    QTemporaryDir _home;
    QTemporaryDir _applicationFolder;
    AnsweringPresenter presenter;
    bool _loopRan = false;

private:
    QString _startup = QDir::currentPath();
    std::map<std::string, QByteArray> _environment;
};

} // namespace Testing
} // namespace Bench
