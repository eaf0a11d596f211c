// The SDK side of the tool bar: the kit root, each device plug-in's default
// SDK, the SDK the device block uses (published in the environment, with a
// build environment and configuration for it), the SDK menu and manager.
#include "Bench/KestrelToolbar.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/DialogPresenter.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/KestrelHelper.h"
#include "Bench/PropertyElement.h"
#include "Bench/SdkManagerDialog.h"
#include "ExceptionMessage.h"

#include "Hub/BlockDeviceBase.h"
#include "Hub/SdkLocations.h"
#include "Weft/Core/Weft.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/String.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <QVariant>

#include <filesystem>
#include <memory>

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

void KestrelToolbar::initKestrelHome()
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

std::string KestrelToolbar::getDefaultSdkName(const PluginElement* plugin, std::string* path) const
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

std::string KestrelToolbar::getDefaultSdkPath(const PluginElement* plugin) const
{
    std::string path;
    getDefaultSdkName(plugin, &path);
    return path;
}

void KestrelToolbar::registerDefaultSdk(const PluginElement* plugin)
{
    SdkEntry entry;
    entry.sdkName = getDefaultSdkName(plugin, &entry.sdkLocation);
    entry.isPersistent = false;
    _sdkRegistry.add(entry, true);
}

std::string KestrelToolbar::chooseSdkFolder(const std::string& text)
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

void KestrelToolbar::updateSdkEnvironment()
{
    if (!_pDeviceBlock)
    {
        Poco::Environment::set("VLTN_CURRENT_SDK_PATH",
                               Poco::Environment::get("VLTN_DEFAULT_SDK_PATH", ""));
        return;
    }
    std::string folder;
    try
    {
        if (PropertyElement* property = _pDeviceBlock->tryGetProperty("DeviceSdkName"))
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
        folder = _sdkRegistry.get(getDefaultSdkName(_pDevicePlugin)).sdkLocation;
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", folder);

    auto* device = dynamic_cast<Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(_pDeviceBlock));
    if (!device)
        throw Poco::IllegalStateException("The device block '" +
                                          _pDeviceBlock->getElementName().toStdString() +
                                          "' is not a sensor-hub device block");
    auto environment = std::make_unique<BuildEnvironment>(
        device->getFirmwareGenerator(), _kestrelHome,
        device->getFirmwareImagePathProperty().getFilter(), folder);
    auto configuration = std::make_unique<BuildConfiguration>(environment.get());
    // The scripts' "build" names the old configuration until the caller
    // attaches it again; the old configuration goes before its environment.
    detachBuildSymbol();
    delete _pBuildConfiguration;
    delete _pBuildEnvironment;
    _pBuildEnvironment = environment.release();
    _pBuildConfiguration = configuration.release();
}

void KestrelToolbar::refreshSdkMenu()
{
    _pSdkMenu->clear();
    _pSdkButton->setMenu(_pSdkMenu);
    _pSdkButton->setEnabled(false);
    _pSdkButton->setText(tr("Default"));
    if (!_pDeviceBlock)
        return;
    try
    {
        PropertyElement* property = _pDeviceBlock->tryGetProperty("DeviceSdkName");
        if (!property)
            return;
        _pSdkButton->setEnabled(true);
        const std::string text = trimmed(property->getValueChecked<std::string>());
        if (!text.empty())
            _pSdkButton->setText(QString::fromUtf8(text.c_str()));
        QAction* standard = _pSdkMenu->addAction(tr("Default"));
        standard->setProperty("SdkName", QString());
        for (const auto& [name, entry] : _sdkRegistry)
        {
            if (!entry.isPersistent)
                continue;
            QAction* sdk = _pSdkMenu->addAction(QString::fromStdString(name));
            sdk->setProperty("SdkName", QString::fromStdString(name));
            sdk->setToolTip(QString::fromStdString(entry.sdkLocation));
        }
    }
    catch (...)
    {
        // The menu stays as far as it got.
    }
}

void KestrelToolbar::on_SdkSelector_triggered(QAction* pAction)
{
    if (!_pDeviceBlock)
        return;
    try
    {
        PropertyElement* property = _pDeviceBlock->tryGetProperty("DeviceSdkName");
        if (!property)
            return;
        const QString name = pAction->property("SdkName").toString();
        try
        {
            property->set(name.toUtf8().toStdString());
        }
        catch (...)
        {
            DialogPresenter::warning(
                this, tr("Fail to set SDK for current device"),
                QString::fromStdString(exceptionMessage(std::current_exception())));
            return;
        }
        _pSdkButton->setText(name.isEmpty() ? tr("Default") : name);
    }
    catch (...)
    {
        // The element event of the change does the rest; nothing else to report.
    }
}

void KestrelToolbar::on_SdkManagerAction_triggered()
{
    SdkManagerDialog dialog(_sdkRegistry, _showSdkMenu, this);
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
    showSdkSelector(_showSdkMenu);
    refreshSdkMenu();
}

} // namespace Bench
