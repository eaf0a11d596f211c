// The user's preferences and the main window's state between runs, in Qt's
// settings store. Preferences of "desktop/user" are cached: getters return
// the cache, setters write through at once. Window, project and plug-in
// values are read from the store on every call. Plug-in values are kept per
// executable path, everything else is shared. Made by each launcher before
// the project. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include "Util/System/Singleton.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

namespace Bench
{

// Declared exported before the instantiation below, which takes its visibility.
class BENCH_CORE_API Settings;

} // namespace Bench

// The one instance pointer lives in BenchCore.
extern template class Util::System::Singleton<Bench::Settings>;

namespace Bench
{

class BENCH_CORE_API Settings : public Util::System::Singleton<Settings>
{
public:
    enum LinkShape : unsigned
    {
        CurveLinkShape = 0,
        LineLinkShape = 1
    };

    using PluginList = QList<QPair<QString, QString>>;

    Settings();
    virtual ~Settings();

    // Every "desktop/user" key goes back to its default; other groups stay.
    void reset();

    int get_weft_filterManagerMinPeriod() const { return _minPeriod; }
    void set_weft_filterManagerMinPeriod(int period);
    LinkShape get_links_linkShape() const { return _linkShape; }
    void set_links_linkShape(LinkShape shape);
    int get_links_magnetismRadius() const { return _magnetismRadius; }
    void set_links_magnetismRadius(int radius);

    const QColor& get_colors_link() const { return _link; }
    void set_colors_link(const QColor& color);
    const QColor& get_colors_invalidLink() const { return _invalidLink; }
    void set_colors_invalidLink(const QColor& color);
    const QColor& get_colors_emptyLink() const { return _emptyLink; }
    void set_colors_emptyLink(const QColor& color);
    const QColor& get_colors_selection() const { return _selection; }
    void set_colors_selection(const QColor& color);
    const QColor& get_colors_selectionSecondary() const { return _selectionSecondary; }
    void set_colors_selectionSecondary(const QColor& color);
    const QColor& get_colors_panel() const { return _panel; }
    void set_colors_panel(const QColor& color);
    const QColor& get_colors_sharedPin() const { return _sharedPin; }
    void set_colors_sharedPin(const QColor& color);
    const QColor& get_colors_nonblockingPin() const { return _nonblockingPin; }
    void set_colors_nonblockingPin(const QColor& color);
    const QColor& get_colors_backgroundScene() const { return _backgroundScene; }
    void set_colors_backgroundScene(const QColor& color);
    const QColor& get_colors_defaultFilterManager() const { return _defaultFilterManager; }
    void set_colors_defaultFilterManager(const QColor& color);
    const QColor& get_colors_requiredMissingPlugin() const { return _requiredMissingPlugin; }
    void set_colors_requiredMissingPlugin(const QColor& color);
    const QColor& get_colors_defaultPureHostFilter() const { return _defaultPureHostFilter; }
    void set_colors_defaultPureHostFilter(const QColor& color);
    const QColor& get_colors_defaultPureEmbeddedFilter() const
    {
        return _defaultPureEmbeddedFilter;
    }
    void set_colors_defaultPureEmbeddedFilter(const QColor& color);
    const QColor& get_colors_defaultHostAndEmbeddedFilter() const
    {
        return _defaultHostAndEmbeddedFilter;
    }
    void set_colors_defaultHostAndEmbeddedFilter(const QColor& color);
    const QColor& get_colors_defaultMixedFilter() const { return _defaultMixedFilter; }
    void set_colors_defaultMixedFilter(const QColor& color);

    bool get_savefile_autosave() const { return _autosave; }
    void set_savefile_autosave(bool autosave);
    int get_savefile_autosavePeriod() const { return _autosavePeriod; }
    void set_savefile_autosavePeriod(int minutes);
    bool get_savefile_autoload() const { return _autoload; }
    void set_savefile_autoload(bool autoload);
    const QString& get_savefile_author() const { return _author; }
    void set_savefile_author(const QString& author);
    bool get_other_showWelcomeScreen() const { return _showWelcomeScreen; }
    void set_other_showWelcomeScreen(bool show);
    bool get_info_firstLaunch() const { return _firstLaunch; }
    void set_info_firstLaunch(bool firstLaunch);
    bool get_info_hidePluginsSetting() const { return _hidePluginsSetting; }
    void set_info_hidePluginsSetting(bool hide);

    // A null rectangle when none was saved.
    QRect get_windows_geometryRect() const;
    void set_windows_geometryRect(const QRect& rect);
    Qt::WindowStates get_windows_geometryState() const;
    void set_windows_geometryState(Qt::WindowStates state);
    QByteArray get_windows_dockState() const;
    void set_windows_dockState(const QByteArray& state);
    QStringList get_projets_mru() const;
    void set_projets_mru(const QStringList& files);
    QStringList get_plugins_locations() const;
    void set_plugins_locations(const QStringList& locations);

    // Plug-in folders given on the command line; never stored.
    const QStringList& get_plugins_forcedLocations() const { return _forcedLocations; }
    void set_plugins_forcedLocations(const QStringList& locations) { _forcedLocations = locations; }

    // The (name, version) pairs of the plug-ins last loaded, in list order.
    void set_plugins_panel(const PluginList& plugins);
    PluginList get_plugins_panel() const;
    void set_plugins_filter(const PluginList& plugins);
    PluginList get_plugins_filter() const;

    // The group of this executable's plug-in values, below "desktop/plugins/".
    static QString pluginGroup();

private:
    void load();
    void setColor(QColor& cache, const char* key, const QColor& color);

    int _minPeriod = 0;
    LinkShape _linkShape = CurveLinkShape;
    int _magnetismRadius = 0;
    QColor _defaultFilterManager;
    QColor _defaultPureHostFilter;
    QColor _defaultPureEmbeddedFilter;
    QColor _defaultHostAndEmbeddedFilter;
    QColor _defaultMixedFilter;
    QColor _panel;
    QColor _link;
    QColor _invalidLink;
    QColor _emptyLink;
    QColor _selection;
    QColor _selectionSecondary;
    QColor _sharedPin;
    QColor _nonblockingPin;
    QColor _backgroundScene;
    QColor _requiredMissingPlugin;
    bool _autoload = false;
    bool _autosave = false;
    int _autosavePeriod = 0;
    QString _author;
    bool _firstLaunch = false;
    bool _hidePluginsSetting = false;
    bool _showWelcomeScreen = false;
    QStringList _forcedLocations;

    std::unique_ptr<QSettings> _user;
    std::unique_ptr<QSettings> _windows;
    std::unique_ptr<QSettings> _projects;
    std::unique_ptr<QSettings> _plugins;
    std::unique_ptr<QSettings> _panels;
    std::unique_ptr<QSettings> _filters;
};

} // namespace Bench
