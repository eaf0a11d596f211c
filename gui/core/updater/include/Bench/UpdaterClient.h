// The client of the update server as the main window sees it. This build
// checks no server: the client has nothing pending unless told and never
// emits, so the window's update paths stay idle.
#pragma once

#include "Bench/Export.h"

#include <QList>
#include <QMutex>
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

    // What the client downloaded and has not installed yet. Nothing in this
    // build checks a server, so only tests fill the list.
    struct Artifact
    {
        QString name; // "bench-update" (content) or "bench-bundle" (new version)
        QString changelog;
        QString installPath; // the installer applyNewVersion starts
        bool installable = true;
    };
    void setPendingArtifacts(const QList<Artifact>& artifacts);
    void setInstalling(bool installing);

    // Starts the first pending artifact's installer, detached; false when it
    // did not start.
    bool applyNewVersion();
    // Installs the pending artifacts in order, dropping each once installed;
    // false at the first that cannot be installed. True when nothing is pending.
    bool applyUpdates();
    // The pending artifacts' change logs, one after the other.
    QString getChangelog() const;
    QString getUpdatePath() const;
    bool hasUpdate() const;
    bool hasNewVersion() const;
    bool isInstalling() const;
    void restart();

signals:
    void updateDownloading();
    void updateDetected();
    void newVersionDownloading();
    void newVersionDetected();
    void downloadFailed();
    void downloadProgress(float percent);

private:
    bool firstIs(const char* name) const;

    mutable QMutex _mutex; // guards _pending and _installing: updates apply on another thread
    QList<Artifact> _pending;
    bool _installing = false;
};

} // namespace Bench
