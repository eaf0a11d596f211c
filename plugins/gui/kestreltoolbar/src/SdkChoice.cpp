#include "Bench/SdkChoice.h"

#include "Bench/DialogPresenter.h"
#include "Bench/FilterElement.h"
#include "Bench/PluginElement.h"
#include "Bench/PropertyElement.h"
#include "Bench/SdkManagerDialog.h"
#include "ExceptionMessage.h"

#include "Hub/SdkLocations.h"
#include "Weft/Core/Weft.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/String.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <QToolTip>
#include <QVariant>

#include <filesystem>
#include <vector>

namespace Bench
{

namespace
{

const char* const sShowSdkMenuKey = "KestrelToolbar/ShowSdkMenu";

// Trimmed of ASCII white space at both ends.
std::string trimmed(const std::string& text)
{
    return Poco::trim(text);
}

// The folder, absolute, with ".." and links resolved as far as it exists.
std::filesystem::path resolved(const std::string& folder)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(
        std::filesystem::absolute(std::filesystem::path(folder), error), error);
    return error ? std::filesystem::path() : path;
}

bool isStrictlyInside(const std::filesystem::path& path, const std::filesystem::path& top)
{
    if (path.empty() || top.empty())
        return false;
    auto inner = path.begin();
    for (auto outer = top.begin(); outer != top.end(); ++outer, ++inner)
    {
        if (outer->empty())
            continue; // a final separator
        if (inner == path.end() || *inner != *outer)
            return false;
    }
    for (; inner != path.end(); ++inner)
        if (!inner->empty())
            return true;
    return false;
}

} // namespace

SdkChoice::SdkChoice(QToolButton* button, QMenu* menu, QAction* buttonAction, QAction* separator,
                     QWidget* owner)
    : QObject(owner), _pButton(button), _pMenu(menu), _pButtonAction(buttonAction),
      _pSeparator(separator), _pOwner(owner)
{
    _pMenu->installEventFilter(this);
    _sdkRegistry.load(true);
    _showSdkMenu = QSettings().value(sShowSdkMenuKey, false).toBool();
    showSelector(_showSdkMenu);
    initKestrelHome();
}

void SdkChoice::initKestrelHome()
{
    if (Poco::Environment::has("VLTN_KESTREL_HOME"))
    {
        _kestrelHome = Poco::Environment::get("VLTN_KESTREL_HOME");
        return;
    }
    const QString application =
        Poco::Environment::has("BENCH_APPLICATION_DIR")
            ? QString::fromStdString(Poco::Environment::get("BENCH_APPLICATION_DIR"))
            : QCoreApplication::applicationDirPath();
    const QString home = QDir::cleanPath(QDir(application).absoluteFilePath("../kestrel"));
    _kestrelHome = QDir::toNativeSeparators(home).toStdString();
    Poco::Environment::set("VLTN_KESTREL_HOME", _kestrelHome);
}

std::string SdkChoice::getDefaultSdkName(const PluginElement* plugin, std::string* path) const
{
    const std::string name = plugin->getElementName().toLower().toUtf8().toStdString();
    const std::string version = plugin->getVersionName().toLower().toUtf8().toStdString();
    if (path)
    {
        const QString home = QString::fromStdString(_kestrelHome);
        const QString folder = QDir::cleanPath(QDir(home).absoluteFilePath(
            "devices/" + QString::fromStdString(name) + "/" + QString::fromStdString(version)));
        *path = QDir::toNativeSeparators(folder).toStdString();
    }
    return "vltn-" + name + "-" + version;
}

std::string SdkChoice::getDefaultSdkPath(const PluginElement* plugin) const
{
    std::string path;
    getDefaultSdkName(plugin, &path);
    return path;
}

void SdkChoice::registerDefaultSdk(const PluginElement* plugin)
{
    SdkEntry entry;
    entry.sdkName = getDefaultSdkName(plugin, &entry.sdkLocation);
    entry.isPersistent = false;
    _sdkRegistry.add(entry, true);
}

void SdkChoice::dropPluginSdks()
{
    std::vector<std::string> own;
    for (const auto& [name, entry] : _sdkRegistry)
        if (!entry.isPersistent)
            own.push_back(name);
    for (const std::string& name : own)
        _sdkRegistry.remove(name);
}

std::string SdkChoice::chooseSdkFolder(const std::string& text)
{
    if (_sdkRegistry.contains(text))
        return _sdkRegistry.get(text).sdkLocation;
    // A folder named by a project file from elsewhere runs that folder's
    // tools: only the kit's own SDKs are taken by folder name.
    const std::filesystem::path folder = resolved(text);
    if (isStrictlyInside(folder, resolved(Hub::getSdkRootDirectory())) ||
        isStrictlyInside(folder, resolved(_kestrelHome + "/devices")))
        return text;
    if (text != _refusedSdkText)
    {
        _refusedSdkText = text;
        Weft::Core::Weft::log().warning()
            << "SDK '" << text << "' is not registered; the default SDK is used";
    }
    return std::string();
}

void SdkChoice::publishDefaultSdk(const PluginElement* plugin)
{
    const std::string sdk = plugin ? getDefaultSdkPath(plugin) : std::string();
    Poco::Environment::set("VLTN_DEFAULT_SDK_PATH", sdk);
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", sdk);
}

std::string SdkChoice::publishCurrentSdk(FilterElement* deviceBlock, const PluginElement* plugin)
{
    if (!deviceBlock)
    {
        Poco::Environment::set("VLTN_CURRENT_SDK_PATH",
                               Poco::Environment::get("VLTN_DEFAULT_SDK_PATH", ""));
        return std::string();
    }
    std::string folder;
    try
    {
        if (PropertyElement* property = deviceBlock->tryGetProperty("DeviceSdkName"))
        {
            const std::string text = trimmed(property->getValueChecked<std::string>());
            if (!text.empty())
                folder = chooseSdkFolder(text);
        }
    }
    catch (...)
    {
        folder.clear(); // unreadable: the default SDK
    }
    if (folder.empty())
        folder = _sdkRegistry.get(getDefaultSdkName(plugin)).sdkLocation;
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", folder);
    return folder;
}

void SdkChoice::refreshMenu(FilterElement* deviceBlock)
{
    _pMenu->clear();
    _pButton->setMenu(_pMenu);
    _pButton->setEnabled(false);
    _pButton->setText(tr("Default"));
    if (!deviceBlock)
        return;
    try
    {
        PropertyElement* property = deviceBlock->tryGetProperty("DeviceSdkName");
        if (!property)
            return;
        _pButton->setEnabled(true);
        const std::string text = trimmed(property->getValueChecked<std::string>());
        if (!text.empty())
            _pButton->setText(QString::fromUtf8(text.c_str()));
        QAction* standard = _pMenu->addAction(tr("Default"));
        standard->setProperty("SdkName", QString());
        for (const auto& [name, entry] : _sdkRegistry)
        {
            if (!entry.isPersistent)
                continue;
            QAction* sdk = _pMenu->addAction(QString::fromStdString(name));
            sdk->setProperty("SdkName", QString::fromStdString(name));
            sdk->setToolTip(QString::fromStdString(entry.sdkLocation));
        }
    }
    catch (...)
    {
        // The menu stays as far as it got.
    }
}

void SdkChoice::select(QAction* entry, FilterElement* deviceBlock)
{
    if (!deviceBlock)
        return;
    try
    {
        PropertyElement* property = deviceBlock->tryGetProperty("DeviceSdkName");
        if (!property)
            return;
        const QString name = entry->property("SdkName").toString();
        try
        {
            property->set(name.toUtf8().toStdString());
        }
        catch (...)
        {
            DialogPresenter::warning(
                _pOwner, tr("Fail to set SDK for current device"),
                QString::fromStdString(exceptionMessage(std::current_exception())));
            return;
        }
        _pButton->setText(name.isEmpty() ? tr("Default") : name);
    }
    catch (...)
    {
        // The element event of the change does the rest; nothing else to report.
    }
}

void SdkChoice::manage(FilterElement* deviceBlock)
{
    SdkManagerDialog dialog(_sdkRegistry, _showSdkMenu, _pOwner);
    if (DialogPresenter::current().exec(dialog) != QDialog::Accepted)
        return;
    for (const auto& [name, entry] : dialog.getSdks())
    {
        const bool added = entry.changeFlags & SdkEntry::Added;
        const bool removed = entry.changeFlags & SdkEntry::Removed;
        if (added && !removed)
            _sdkRegistry.add(entry, true);
        else if (removed && !added)
            _sdkRegistry.remove(name);
        else if (entry.changeFlags == SdkEntry::Edited)
        {
            _sdkRegistry.remove(name);
            _sdkRegistry.add(entry, true);
        }
    }
    _sdkRegistry.save();
    _showSdkMenu = dialog.isSdkMenuShown();
    QSettings().setValue(sShowSdkMenuKey, _showSdkMenu);
    showSelector(_showSdkMenu);
    refreshMenu(deviceBlock);
}

bool SdkChoice::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && watched == _pMenu && _pMenu->activeAction())
    {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           _pMenu->activeAction()->toolTip());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SdkChoice::showSelector(bool shown)
{
    _pButtonAction->setVisible(shown);
    _pSeparator->setVisible(shown);
}

} // namespace Bench
