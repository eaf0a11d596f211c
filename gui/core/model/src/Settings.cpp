#include "Bench/Settings.h"

#include "Bench/BenchVersion.h"

#include <Poco/Environment.h>
#include <QCoreApplication>
#include <QSettings>

template class Util::System::Singleton<Bench::Settings>;

namespace Bench
{

namespace
{

const char* const VersionKey = "version";
const char* const LocationsKey = "locations";

std::unique_ptr<QSettings> openGroup(const QString& group)
{
    auto settings = std::make_unique<QSettings>();
    settings->beginGroup(group);
    return settings;
}

QColor readColor(const QSettings& settings, const char* key, const QColor& fallback)
{
    const QVariant value = settings.value(key, fallback);
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    // A name such as "#ff0000" converts; anything else gives an invalid colour.
    return value.canConvert<QColor>() ? value.value<QColor>() : QColor();
}

void removeAll(QSettings& settings)
{
    // Inside a group, remove("") removes every key of the group.
    settings.remove(QString());
}

void storePlugins(QSettings& settings, const Settings::PluginList& plugins)
{
    removeAll(settings);
    for (const auto& plugin : plugins)
    {
        QStringList versions = settings.value(plugin.first).toStringList();
        versions.append(plugin.second);
        settings.setValue(plugin.first, versions);
    }
}

Settings::PluginList readPlugins(const QSettings& settings)
{
    Settings::PluginList plugins;
    for (const QString& name : settings.allKeys())
    {
        for (const QString& version : settings.value(name).toStringList())
            plugins.append(qMakePair(name, version));
    }
    return plugins;
}

} // namespace

Settings::Settings()
    : _user(openGroup("desktop/user")), _windows(openGroup("desktop/windows")),
      _projects(openGroup("desktop/projects")), _plugins(openGroup(pluginGroup())),
      _panels(openGroup(pluginGroup() + "/panels")), _filters(openGroup(pluginGroup() + "/filters"))
{
    load();
}

Settings::~Settings() = default;

QString Settings::pluginGroup()
{
    QString path = QCoreApplication::applicationFilePath();
    return "desktop/plugins/" + path.replace('/', '|');
}

void Settings::load()
{
    QSettings& user = *_user;
    _minPeriod = user.value("weft/filterManagerMinPeriod", 0).toInt();
    _linkShape = static_cast<LinkShape>(user.value("links/linkShape", 0u).toUInt());
    _magnetismRadius = user.value("links/magnetismRadius", 30).toInt();
    const struct
    {
        QColor Settings::*cache;
        const char* key;
        QColor fallback;
    } colors[] = {
        {&Settings::_link, "colors/link", QColor::fromRgba(0xff666666)},
        {&Settings::_invalidLink, "colors/invalidLink", QColor::fromRgba(0xffcc0000)},
        {&Settings::_emptyLink, "colors/emptyLink", QColor::fromRgba(0xffcccccc)},
        {&Settings::_selection, "colors/selection", QColor::fromRgba(0xff00edff)},
        {&Settings::_selectionSecondary, "colors/selectionSecondary", QColor(Qt::darkCyan)},
        {&Settings::_panel, "colors/panel", QColor::fromRgba(0xff006699)},
        {&Settings::_sharedPin, "colors/sharedPin", QColor::fromRgba(0xffffc8c8)},
        {&Settings::_nonblockingPin, "colors/nonblockingPin", QColor(Qt::lightGray)},
        {&Settings::_backgroundScene, "colors/backgroundScene", QColor(Qt::white)},
        {&Settings::_defaultFilterManager, "colors/defaultFilterManager",
         QColor::fromHsv(212, 124, 213, 255)},
        {&Settings::_requiredMissingPlugin, "colors/requiredMissingPlugin",
         QColor::fromRgba(0xffaaaaaa)},
        {&Settings::_defaultPureHostFilter, "colors/defaultPureHostFilter",
         QColor::fromRgba(0xff80b1d3)},
        {&Settings::_defaultPureEmbeddedFilter, "colors/defaultPureEmbeddedFilter",
         QColor::fromRgba(0xffffffb3)},
        {&Settings::_defaultHostAndEmbeddedFilter, "colors/defaultHostAndEmbeddedFilter",
         QColor::fromRgba(0xff8dd3c7)},
        {&Settings::_defaultMixedFilter, "colors/defaultMixedFilter", QColor::fromRgba(0xffd9d9d9)},
    };
    for (const auto& color : colors)
        this->*color.cache = readColor(user, color.key, color.fallback);
    _autosave = user.value("savefile/autosave", true).toBool();
    _autosavePeriod = user.value("savefile/autosavePeriod", 2).toInt();
    _autoload = user.value("savefile/autoload", true).toBool();
    _author = user.value("savefile/author", QString::fromStdString(Poco::Environment::nodeName()))
                  .toString();
    _showWelcomeScreen = user.value("other/showWelcomeScreen", true).toBool();
    _firstLaunch = user.value("info/firstLaunch", true).toBool();
    _hidePluginsSetting = user.value("info/hidePluginsSetting", false).toBool();

    // Remembered GUI plug-ins are tied to the core's binary interface.
    const QString version = QString::fromLatin1(BenchVersionName());
    if (_plugins->value(VersionKey, QString()).toString() != version)
    {
        removeAll(*_panels);
        _plugins->setValue(VersionKey, version);
    }
}

void Settings::reset()
{
    removeAll(*_user);
    load();
}

void Settings::setColor(QColor& cache, const char* key, const QColor& color)
{
    cache = color;
    _user->setValue(key, color);
}

void Settings::set_weft_filterManagerMinPeriod(int period)
{
    _minPeriod = period;
    _user->setValue("weft/filterManagerMinPeriod", period);
}

void Settings::set_links_linkShape(LinkShape shape)
{
    _linkShape = shape;
    _user->setValue("links/linkShape", static_cast<unsigned>(shape));
}

void Settings::set_links_magnetismRadius(int radius)
{
    _magnetismRadius = radius;
    _user->setValue("links/magnetismRadius", radius);
}

void Settings::set_colors_link(const QColor& color)
{
    setColor(_link, "colors/link", color);
}

void Settings::set_colors_invalidLink(const QColor& color)
{
    setColor(_invalidLink, "colors/invalidLink", color);
}

void Settings::set_colors_emptyLink(const QColor& color)
{
    setColor(_emptyLink, "colors/emptyLink", color);
}

void Settings::set_colors_selection(const QColor& color)
{
    setColor(_selection, "colors/selection", color);
}

void Settings::set_colors_selectionSecondary(const QColor& color)
{
    setColor(_selectionSecondary, "colors/selectionSecondary", color);
}

void Settings::set_colors_panel(const QColor& color)
{
    setColor(_panel, "colors/panel", color);
}

void Settings::set_colors_sharedPin(const QColor& color)
{
    setColor(_sharedPin, "colors/sharedPin", color);
}

void Settings::set_colors_nonblockingPin(const QColor& color)
{
    setColor(_nonblockingPin, "colors/nonblockingPin", color);
}

void Settings::set_colors_backgroundScene(const QColor& color)
{
    setColor(_backgroundScene, "colors/backgroundScene", color);
}

void Settings::set_colors_defaultFilterManager(const QColor& color)
{
    setColor(_defaultFilterManager, "colors/defaultFilterManager", color);
}

void Settings::set_colors_requiredMissingPlugin(const QColor& color)
{
    setColor(_requiredMissingPlugin, "colors/requiredMissingPlugin", color);
}

void Settings::set_colors_defaultPureHostFilter(const QColor& color)
{
    setColor(_defaultPureHostFilter, "colors/defaultPureHostFilter", color);
}

void Settings::set_colors_defaultPureEmbeddedFilter(const QColor& color)
{
    setColor(_defaultPureEmbeddedFilter, "colors/defaultPureEmbeddedFilter", color);
}

void Settings::set_colors_defaultHostAndEmbeddedFilter(const QColor& color)
{
    setColor(_defaultHostAndEmbeddedFilter, "colors/defaultHostAndEmbeddedFilter", color);
}

void Settings::set_colors_defaultMixedFilter(const QColor& color)
{
    setColor(_defaultMixedFilter, "colors/defaultMixedFilter", color);
}

void Settings::set_savefile_autosave(bool autosave)
{
    _autosave = autosave;
    _user->setValue("savefile/autosave", autosave);
}

void Settings::set_savefile_autosavePeriod(int minutes)
{
    _autosavePeriod = minutes;
    _user->setValue("savefile/autosavePeriod", minutes);
}

void Settings::set_savefile_autoload(bool autoload)
{
    _autoload = autoload;
    _user->setValue("savefile/autoload", autoload);
}

void Settings::set_savefile_author(const QString& author)
{
    _author = author;
    _user->setValue("savefile/author", author);
}

void Settings::set_other_showWelcomeScreen(bool show)
{
    _showWelcomeScreen = show;
    _user->setValue("other/showWelcomeScreen", show);
}

void Settings::set_info_firstLaunch(bool firstLaunch)
{
    _firstLaunch = firstLaunch;
    _user->setValue("info/firstLaunch", firstLaunch);
}

void Settings::set_info_hidePluginsSetting(bool hide)
{
    _hidePluginsSetting = hide;
    _user->setValue("info/hidePluginsSetting", hide);
}

QRect Settings::get_windows_geometryRect() const
{
    return _windows->value("geometry/rect", QRect()).toRect();
}

void Settings::set_windows_geometryRect(const QRect& rect)
{
    _windows->setValue("geometry/rect", rect);
}

Qt::WindowStates Settings::get_windows_geometryState() const
{
    return Qt::WindowStates(static_cast<int>(_windows->value("geometry/state", 0u).toUInt()));
}

void Settings::set_windows_geometryState(Qt::WindowStates state)
{
    _windows->setValue("geometry/state", static_cast<unsigned>(state));
}

QByteArray Settings::get_windows_dockState() const
{
    return _windows->value("state", QByteArray()).toByteArray();
}

void Settings::set_windows_dockState(const QByteArray& state)
{
    _windows->setValue("state", state);
}

QStringList Settings::get_projets_mru() const
{
    return _projects->value("list").toStringList();
}

void Settings::set_projets_mru(const QStringList& files)
{
    _projects->setValue("list", files);
}

QStringList Settings::get_plugins_locations() const
{
    return _plugins->value(LocationsKey).toStringList();
}

void Settings::set_plugins_locations(const QStringList& locations)
{
    _plugins->setValue(LocationsKey, locations);
}

void Settings::set_plugins_panel(const PluginList& plugins)
{
    storePlugins(*_panels, plugins);
}

Settings::PluginList Settings::get_plugins_panel() const
{
    return readPlugins(*_panels);
}

void Settings::set_plugins_filter(const PluginList& plugins)
{
    storePlugins(*_filters, plugins);
}

Settings::PluginList Settings::get_plugins_filter() const
{
    return readPlugins(*_filters);
}

} // namespace Bench
