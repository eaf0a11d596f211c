/*
 * Holds the state that the welcome page shows and tells QML when a value changes. The update
 * methods pass through assign, which stores and signals real changes alone. On top of them, the
 * state setters and refreshUpdateState turn the progress of an update into a consistent set of
 * flags. The remaining helpers, which keep no state, prepare the version text and the recent
 * files, ask for a project file, and pick one out of a list of URLs.
 */
#include "Bench/WelcomeScreenHelper.h"
#include "Bench/BenchVersion.h"
#include "Bench/DialogPresenter.h"
#include "Bench/HelpEngine.h"

#include <QFileInfo>
#include <QQmlEngine>
#include <QUrl>

namespace Bench
{

WelcomeScreenHelper::WelcomeScreenHelper(QObject* parent) : QObject(parent) {}

WelcomeScreenHelper::~WelcomeScreenHelper() = default;

void WelcomeScreenHelper::registerQmlType()
{
    // The static's initialiser runs on the first call alone, so calling this method again does not
    // register the type twice. QML can then name the type but gets an error if it tries to create
    // one.
    static const bool registered = []
    {
        qmlRegisterUncreatableType<WelcomeScreenHelper>("Bench", 1, 0, "WelcomeScreen", "!!!");
        return true;
    }();
    (void)registered;
}

// The project has no forum, social pages, support address or maker site of
// its own: the texts stay empty and the page hides those links.
QString WelcomeScreenHelper::get_forumUrl() const
{
    return QString();
}

QString WelcomeScreenHelper::get_twitterUrl() const
{
    return QString();
}

QString WelcomeScreenHelper::get_faceBookUrl() const
{
    return QString();
}

QString WelcomeScreenHelper::get_linkedInUrl() const
{
    return QString();
}

QString WelcomeScreenHelper::get_googlePlusUrl() const
{
    return QString();
}

QString WelcomeScreenHelper::get_supportEmail() const
{
    return QString();
}

QString WelcomeScreenHelper::get_veltrionUrl() const
{
    return QString();
}

// Returns whether the value changed. An equal value is neither stored nor signalled, which keeps
// bindings from being evaluated again for nothing. The member is written before the signal goes
// out, so a handler that reads the property already sees the new value.
template <typename T, typename Signal>
bool WelcomeScreenHelper::assign(T& member, const T& value, Signal signal)
{
    if (member == value)
        return false;
    member = value;
    emit(this->*signal)(value);
    return true;
}

bool WelcomeScreenHelper::update_updateDownloading(bool value)
{
    return assign(_updateDownloading, value, &WelcomeScreenHelper::updateDownloadingChanged);
}

bool WelcomeScreenHelper::update_updateInstallable(bool value)
{
    return assign(_updateInstallable, value, &WelcomeScreenHelper::updateInstallableChanged);
}

bool WelcomeScreenHelper::update_newVersionDownloading(bool value)
{
    return assign(_newVersionDownloading, value,
                  &WelcomeScreenHelper::newVersionDownloadingChanged);
}

bool WelcomeScreenHelper::update_newVersionInstallable(bool value)
{
    return assign(_newVersionInstallable, value,
                  &WelcomeScreenHelper::newVersionInstallableChanged);
}

bool WelcomeScreenHelper::update_downloadFailed(bool value)
{
    return assign(_downloadFailed, value, &WelcomeScreenHelper::downloadFailedChanged);
}

bool WelcomeScreenHelper::update_downloadProgress(float value)
{
    // The comparison is exact, so even a tiny step in progress is signalled.
    return assign(_downloadProgress, value, &WelcomeScreenHelper::downloadProgressChanged);
}

bool WelcomeScreenHelper::update_downloadRetrying(bool value)
{
    return assign(_downloadRetrying, value, &WelcomeScreenHelper::downloadRetryingChanged);
}

bool WelcomeScreenHelper::update_currentVersion(const QString& value)
{
    return assign(_currentVersion, value, &WelcomeScreenHelper::currentVersionChanged);
}

bool WelcomeScreenHelper::update_templatesList(const QVariantList& value)
{
    // Lists compare by content, so a list rebuilt with the same entries raises no signal.
    return assign(_templatesList, value, &WelcomeScreenHelper::templatesListChanged);
}

bool WelcomeScreenHelper::update_mruList(const QVariantList& value)
{
    return assign(_mruList, value, &WelcomeScreenHelper::mruListChanged);
}

bool WelcomeScreenHelper::update_samplesList(const QVariantList& value)
{
    return assign(_samplesList, value, &WelcomeScreenHelper::samplesListChanged);
}

bool WelcomeScreenHelper::update_referenceDocUrl(const QString& value)
{
    return assign(_referenceDocUrl, value, &WelcomeScreenHelper::referenceDocUrlChanged);
}

bool WelcomeScreenHelper::update_getStartedTutorialUrl(const QString& value)
{
    return assign(_getStartedTutorialUrl, value,
                  &WelcomeScreenHelper::getStartedTutorialUrlChanged);
}

bool WelcomeScreenHelper::update_goFurtherDocUrl(const QString& value)
{
    return assign(_goFurtherDocUrl, value, &WelcomeScreenHelper::goFurtherDocUrlChanged);
}

bool WelcomeScreenHelper::update_requirementsDocUrl(const QString& value)
{
    return assign(_requirementsDocUrl, value, &WelcomeScreenHelper::requirementsDocUrlChanged);
}

bool WelcomeScreenHelper::set_objectsByName(const QVariantMap& value)
{
    return assign(_objectsByName, value, &WelcomeScreenHelper::objectsByNameChanged);
}

// Callers here pass at most one true, since the page is in one of these states or in none. The
// flags are written and signalled one after another in this order, so a handler may run while
// later flags still hold their old values.
void WelcomeScreenHelper::setUpdateFlags(bool updateDownloading, bool updateInstallable,
                                         bool newVersionDownloading, bool newVersionInstallable)
{
    update_updateDownloading(updateDownloading);
    update_updateInstallable(updateInstallable);
    update_newVersionDownloading(newVersionDownloading);
    update_newVersionInstallable(newVersionInstallable);
}

// Like the next three setters, this picks one state and clears the marks of an earlier failure or
// retry, so a message from a previous attempt does not linger.
void WelcomeScreenHelper::setUpdateDownloading()
{
    setUpdateFlags(true, false, false, false);
    update_downloadFailed(false);
    update_downloadRetrying(false);
}

void WelcomeScreenHelper::setUpdateInstallable()
{
    setUpdateFlags(false, true, false, false);
    update_downloadFailed(false);
    update_downloadRetrying(false);
}

void WelcomeScreenHelper::setNewVersionDownloading()
{
    setUpdateFlags(false, false, true, false);
    update_downloadFailed(false);
    update_downloadRetrying(false);
}

void WelcomeScreenHelper::setNewVersionInstallable()
{
    setUpdateFlags(false, false, false, true);
    update_downloadFailed(false);
    update_downloadRetrying(false);
}

void WelcomeScreenHelper::setDownloadFailed()
{
    setUpdateFlags(false, false, false, false);
    update_downloadFailed(true);
    // The attempt is over, so the progress goes back to zero; a retry does the same because it
    // starts from the beginning of the display again.
    update_downloadProgress(0);
}

void WelcomeScreenHelper::setDownloadRetrying()
{
    setUpdateFlags(false, false, false, false);
    update_downloadFailed(false);
    update_downloadRetrying(true);
    update_downloadProgress(0);
}

// Derives the page's state from three facts. While installing, hasUpdate decides between update
// and new version, and hasNewVersion is not consulted. Otherwise an update wins over a new
// version: false, true, true gives an installable update. With all three false, every flag stays
// cleared.
void WelcomeScreenHelper::refreshUpdateState(bool installing, bool hasUpdate, bool hasNewVersion)
{
    // Clearing first covers the case where no branch below applies. It also means that refreshing
    // an unchanged installable update signals false and then true.
    setUpdateFlags(false, false, false, false);
    update_downloadFailed(false);
    update_downloadRetrying(false);
    if (installing)
    {
        if (hasUpdate)
            setUpdateDownloading();
        else
            setNewVersionDownloading();
    }
    else if (hasUpdate)
        setUpdateInstallable();
    else if (hasNewVersion)
        setNewVersionInstallable();
}

// Without a product version the text falls back to the application's own version name.
QString WelcomeScreenHelper::versionText(const QString& productVersion)
{
    return productVersion.isEmpty() ? QString(BenchVersionName()) : productVersion;
}

// Keeps the order and any duplicates of the input, and does not test whether the files exist. The
// title loses just the last suffix, so demo.v2.flow shows as demo.v2, and a relative path is made
// absolute.
QVariantList WelcomeScreenHelper::recentList(const QStringList& files)
{
    QVariantList list;
    for (const QString& file : files)
    {
        const QFileInfo info(file);
        list.append(
            QVariantMap{{"title", info.completeBaseName()}, {"filePath", info.absoluteFilePath()}});
    }
    return list;
}

QString WelcomeScreenHelper::browserFileToOpen()
{
    return DialogPresenter::getOpenFileName(nullptr, tr("Open project"),
                                            HelpEngine::getApplicationDirectory(),
                                            tr("Project file(*.flow)"));
}

// Entries may be URLs or strings that hold one. An entry that is not a file URL, including a bare
// path such as /a/b.flow, yields an empty local path and is passed over. The suffix test is
// case-sensitive, and an empty result means that nothing matched.
QString WelcomeScreenHelper::firstAcceptableFilePath(const QVariantList& fileUrlsList)
{
    for (const QVariant& entry : fileUrlsList)
    {
        // A string can be converted to QUrl as well, so the exact type is tested to tell the two
        // apart.
        const QUrl url = entry.canConvert<QUrl>() && entry.userType() == QMetaType::QUrl
                             ? entry.toUrl()
                             : QUrl(entry.toString());
        const QString path = url.toLocalFile();
        if (path.endsWith(".flow"))
            return path;
    }
    return QString();
}

} // namespace Bench
