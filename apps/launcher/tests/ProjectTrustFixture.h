// What the project trust tests as a user meets it share: the real plug-ins
// that run each kind of code in the application's folder, the marker
// library, and the user's steps (swap a library as another program would,
// run everything, look at the bar).
#pragma once

#include "Bench/MainWindow.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectTrustBar.h"
#include "LauncherFixture.h"
#include "QuillbenchVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace Bench
{
namespace Testing
{

// The player loads the plug-ins a project names: the Lua engine here.
inline const char* const PlayerProject =
    "<Property name=\"Starting Script\" value=\"%1\"/>\n<Plugins><Plugin name=\"Lua\" "
    "type=\"Panel\" version=\"" QB_BENCH_VERSION "\"/></Plugins>\n";

// Lua that writes the marker file.
inline QString luaWriting(const QString& marker)
{
    return "io.open([[" + marker + "]], 'w'):close()";
}

class ProjectTrustFixture : public LauncherFixture
{
protected:
    explicit ProjectTrustFixture(const char* applicationName) : LauncherFixture(applicationName)
    {
        ProjectTrust::setTrustEverything(false);
        for (const QString& plugin : QString(TRUST_PLUGINS).split(','))
            QFile::link(plugin, _applicationFolder.filePath(QFileInfo(plugin).fileName()));
    }

    // Where code writes the marker name. User C that root runs writes as a
    // user of its own, who enters none of root's own folders (the test's
    // home among them): the markers lie in a folder open to all, outside.
    QString markerPath(const QString& name) const
    {
        ::chmod(QFile::encodeName(_markers.path()).constData(), 01777);
        return _markers.filePath(name);
    }

    // The marker library under that name, written beside and renamed over
    // it as another program would swap it; extra makes its bytes differ.
    static void putLibrary(const QString& path, const QByteArray& extra = {})
    {
        putLibrary(TRUST_MARKER_LIBRARY, path, extra);
    }
    // The same with the library at source, or the one there already.
    static void putLibrary(const QString& source, const QString& path, const QByteArray& extra)
    {
        const QByteArray bytes = contents(source);
        ASSERT_FALSE(bytes.isEmpty()) << source.toStdString();
        writeFile(path + ".new", bytes + extra);
        QFile::remove(path);
        ASSERT_TRUE(QFile::rename(path + ".new", path));
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // "Trust and run" on the bar, where it is shown.
    static void trustAndRun(MainWindow& window)
    {
        if (auto* button = window.findChild<QPushButton*>("TrustAndRun"))
            button->click();
    }

    static bool barShown(MainWindow& window)
    {
        return window.getTrustBar() && !window.getTrustBar()->isHidden();
    }

    // F9, the slide show and two seconds of the event loop, then both closed.
    static void runEverything(MainWindow& window)
    {
        window.set_started(true);
        window.onActionStartStopTriggered();
        window.set_viewer(true);
        window.onActionSlideViewerTriggered();
        QTest::qWait(2000);
        window.set_viewer(false);
        window.onActionSlideViewerTriggered();
        window.set_started(false);
        window.onActionStartStopTriggered();
    }

private:
    QTemporaryDir _markers{"/tmp/qb-markers-XXXXXX"};
};

} // namespace Testing
} // namespace Bench
