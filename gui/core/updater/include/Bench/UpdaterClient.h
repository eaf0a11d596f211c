// The client of the update server as the main window sees it. This build
// checks no server: the client never has anything pending and never emits,
// so the window's update paths stay idle.
#pragma once

#include "Bench/Export.h"

#include <QObject>
#include <QString>

namespace Bench
{

class BENCH_CORE_API UpdaterClient : public QObject
{
    Q_OBJECT

public:
    // readSettings is accepted for callers that ask for it; there is nothing to read.
    UpdaterClient(QObject* parent, bool readSettings);
    ~UpdaterClient() override;

    // False: there is no downloaded installer to start.
    bool applyNewVersion();
    // True: nothing pending means nothing failed.
    bool applyUpdates();
    QString getChangelog() const { return QString(); }
    QString getUpdatePath() const { return QString(); }
    bool hasUpdate() const { return false; }
    bool hasNewVersion() const { return false; }
    bool isInstalling() const { return false; }
    void restart();

signals:
    void updateDownloading();
    void updateDetected();
    void newVersionDownloading();
    void newVersionDetected();
    void downloadFailed();
    void downloadProgress(float percent);
};

} // namespace Bench
