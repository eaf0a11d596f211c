// The welcome page's model: the lists, update state, version and link texts
// the page shows, and the one signal through which the page asks the main
// window to act. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace Bench
{

class BENCH_CORE_API WelcomeScreenHelper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool updateDownloading READ get_updateDownloading NOTIFY updateDownloadingChanged)
    Q_PROPERTY(bool updateInstallable READ get_updateInstallable NOTIFY updateInstallableChanged)
    Q_PROPERTY(bool newVersionDownloading READ get_newVersionDownloading NOTIFY
                   newVersionDownloadingChanged)
    Q_PROPERTY(bool newVersionInstallable READ get_newVersionInstallable NOTIFY
                   newVersionInstallableChanged)
    Q_PROPERTY(bool downloadFailed READ get_downloadFailed NOTIFY downloadFailedChanged)
    Q_PROPERTY(float downloadProgress READ get_downloadProgress NOTIFY downloadProgressChanged)
    Q_PROPERTY(bool downloadRetrying READ get_downloadRetrying NOTIFY downloadRetryingChanged)
    Q_PROPERTY(QString currentVersion READ get_currentVersion NOTIFY currentVersionChanged)
    Q_PROPERTY(QVariantList templatesList READ get_templatesList NOTIFY templatesListChanged)
    Q_PROPERTY(QVariantList mruList READ get_mruList NOTIFY mruListChanged)
    Q_PROPERTY(QVariantList samplesList READ get_samplesList NOTIFY samplesListChanged)
    Q_PROPERTY(QString forumUrl READ get_forumUrl CONSTANT)
    Q_PROPERTY(QString twitterUrl READ get_twitterUrl CONSTANT)
    Q_PROPERTY(QString faceBookUrl READ get_faceBookUrl CONSTANT)
    Q_PROPERTY(QString linkedInUrl READ get_linkedInUrl CONSTANT)
    Q_PROPERTY(QString googlePlusUrl READ get_googlePlusUrl CONSTANT)
    Q_PROPERTY(QString supportEmail READ get_supportEmail CONSTANT)
    Q_PROPERTY(QString veltrionUrl READ get_veltrionUrl CONSTANT)
    Q_PROPERTY(QString referenceDocUrl READ get_referenceDocUrl NOTIFY referenceDocUrlChanged)
    Q_PROPERTY(QString getStartedTutorialUrl READ get_getStartedTutorialUrl NOTIFY
                   getStartedTutorialUrlChanged)
    Q_PROPERTY(QString goFurtherDocUrl READ get_goFurtherDocUrl NOTIFY goFurtherDocUrlChanged)
    Q_PROPERTY(
        QString requirementsDocUrl READ get_requirementsDocUrl NOTIFY requirementsDocUrlChanged)
    Q_PROPERTY(QVariantMap objectsByName READ get_objectsByName WRITE set_objectsByName NOTIFY
                   objectsByNameChanged)

public:
    enum Action
    {
        NewFile = 0,
        OpenFile = 1,
        ImportFile = 2,
        OpenWebsite = 3,
        OpenDocument = 4,
        LaunchApp = 5,
        StartTutorial = 6,
        InstallUpdate = 7,
        InstallNewVersion = 8,
        HideWelcomeScreen = 9,
        RestartDownload = 10
    };
    Q_ENUM(Action)

    explicit WelcomeScreenHelper(QObject* parent = nullptr);
    ~WelcomeScreenHelper() override;

    // Registers the class as "WelcomeScreen" in "Bench" 1.0 (uncreatable),
    // once per process.
    static void registerQmlType();

    bool get_updateDownloading() const { return _updateDownloading; }
    bool get_updateInstallable() const { return _updateInstallable; }
    bool get_newVersionDownloading() const { return _newVersionDownloading; }
    bool get_newVersionInstallable() const { return _newVersionInstallable; }
    bool get_downloadFailed() const { return _downloadFailed; }
    float get_downloadProgress() const { return _downloadProgress; }
    bool get_downloadRetrying() const { return _downloadRetrying; }
    const QString& get_currentVersion() const { return _currentVersion; }
    const QVariantList& get_templatesList() const { return _templatesList; }
    const QVariantList& get_mruList() const { return _mruList; }
    const QVariantList& get_samplesList() const { return _samplesList; }
    QString get_forumUrl() const;
    QString get_twitterUrl() const;
    QString get_faceBookUrl() const;
    QString get_linkedInUrl() const;
    QString get_googlePlusUrl() const;
    QString get_supportEmail() const;
    QString get_veltrionUrl() const;
    const QString& get_referenceDocUrl() const { return _referenceDocUrl; }
    const QString& get_getStartedTutorialUrl() const { return _getStartedTutorialUrl; }
    const QString& get_goFurtherDocUrl() const { return _goFurtherDocUrl; }
    const QString& get_requirementsDocUrl() const { return _requirementsDocUrl; }
    const QVariantMap& get_objectsByName() const { return _objectsByName; }

    // Each stores the value and emits its signal only when it differs;
    // returns whether it changed.
    bool update_updateDownloading(bool value);
    bool update_updateInstallable(bool value);
    bool update_newVersionDownloading(bool value);
    bool update_newVersionInstallable(bool value);
    bool update_downloadFailed(bool value);
    bool update_downloadProgress(float value);
    bool update_downloadRetrying(bool value);
    bool update_currentVersion(const QString& value);
    bool update_templatesList(const QVariantList& value);
    bool update_mruList(const QVariantList& value);
    bool update_samplesList(const QVariantList& value);
    bool update_referenceDocUrl(const QString& value);
    bool update_getStartedTutorialUrl(const QString& value);
    bool update_goFurtherDocUrl(const QString& value);
    bool update_requirementsDocUrl(const QString& value);

    // Update states: each sets its own flag and clears the others.
    void setUpdateDownloading();
    void setUpdateInstallable();
    void setNewVersionDownloading();
    void setNewVersionInstallable();
    // Keeps downloadRetrying; progress back to 0.
    void setDownloadFailed();
    // The retry request: downloadRetrying alone, progress back to 0.
    void setDownloadRetrying();
    // Every flag cleared, then the state the updater reports, if any.
    void refreshUpdateState(bool installing, bool hasUpdate, bool hasNewVersion);

    // The product version when there is one, else the GUI core's version.
    static QString versionText(const QString& productVersion);
    // {"title", "filePath"} per project file, in order.
    static QVariantList recentList(const QStringList& files);
    // The "*.flow" files of each sub-folder of <applicationDirectory>/templates.
    static QVariantList listTemplates(const QString& applicationDirectory);
    // The "*.flow" files of <applicationDirectory>/samples with their side
    // files' title, level and description, by device and level.
    static QVariantList listSamples(const QString& applicationDirectory);

public slots:
    bool set_objectsByName(const QVariantMap& value);
    // The project file the user picks, or the empty text.
    QString browserFileToOpen();
    // The first of the URL texts naming a local ".flow" file, or the empty text.
    QString firstAcceptableFilePath(const QVariantList& fileUrlsList);

signals:
    void actionRequested(int action, const QString& pathOrUrl = QString());

    void updateDownloadingChanged(bool value);
    void updateInstallableChanged(bool value);
    void newVersionDownloadingChanged(bool value);
    void newVersionInstallableChanged(bool value);
    void downloadFailedChanged(bool value);
    void downloadProgressChanged(float value);
    void downloadRetryingChanged(bool value);
    void currentVersionChanged(const QString& value);
    void templatesListChanged(const QVariantList& value);
    void mruListChanged(const QVariantList& value);
    void samplesListChanged(const QVariantList& value);
    void referenceDocUrlChanged(const QString& value);
    void getStartedTutorialUrlChanged(const QString& value);
    void goFurtherDocUrlChanged(const QString& value);
    void requirementsDocUrlChanged(const QString& value);
    void objectsByNameChanged(const QVariantMap& value);

private:
    template <typename T, typename Signal> bool assign(T& member, const T& value, Signal signal);
    void setUpdateFlags(bool updateDownloading, bool updateInstallable, bool newVersionDownloading,
                        bool newVersionInstallable);

    bool _updateDownloading = false;
    bool _updateInstallable = false;
    bool _newVersionDownloading = false;
    bool _newVersionInstallable = false;
    bool _downloadFailed = false;
    float _downloadProgress = 0;
    bool _downloadRetrying = false;
    QString _currentVersion;
    QVariantList _templatesList;
    QVariantList _mruList;
    QVariantList _samplesList;
    QString _referenceDocUrl;
    QString _getStartedTutorialUrl;
    QString _goFurtherDocUrl;
    QString _requirementsDocUrl;
    QVariantMap _objectsByName;
};

} // namespace Bench
