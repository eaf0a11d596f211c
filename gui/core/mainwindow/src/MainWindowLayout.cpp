// The window's stored configuration (geometry, docks, tool bars, plug-ins),
// its default arrangement, the "Layout" menu and the user settings applied
// to the window.
#include "Bench/MainWindow.h"

#include "Bench/CentralView.h"
#include "Bench/DialogPresenter.h"
#include "Bench/FlowBuilderScene.h"
#include "Bench/Helpers.h"
#include "Bench/PluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/ScopedModifier.h"
#include "Bench/ScopedViewDisabler.h"
#include "Bench/SettingDialog.h"
#include "Bench/Settings.h"
#include "Bench/SlideBuilderScene.h"
#include "Bench/SlidePreviewStyle.h"
#include "Bench/UserConfig.h"
#include "MainWindowDefaultLayout.h"
#include "QmlWidgetsAndLayouts/QmlMenuElements.h"

#include "Util/System/ExceptionText.h"
#include "Weft/Core/Weft.h"

#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <Poco/Exception.h>

namespace Bench
{
namespace
{

// Loads every plug-in found on disk; one that fails does not stop the others.
void loadFoundPlugins(Project& project)
{
    for (PluginElement* plugin : project.getPlugins())
    {
        if (!plugin->isFound())
            continue;
        try
        {
            plugin->load();
        }
        catch (...)
        {
            Weft::Core::Weft::logger().debug(
                "[MainWindow] plug-in " + plugin->getDisplayName().toStdString() +
                " not loaded: " + Util::System::describeException(std::current_exception()));
        }
    }
}

const QByteArray& defaultLayout()
{
    static const QByteArray layout = QByteArray::fromHex(DefaultLayoutHex);
    return layout;
}

} // namespace

bool MainWindow::saveConfig()
{
    if (_bRestoringConfig)
        return false;
    try
    {
        UserConfigWriter writer(
            {this, _project, &_mruProjects, nullptr, [this] { refreshWelcomeScreen(); }});
        writer.write();
        return true;
    }
    catch (const Poco::Exception& e)
    {
        Weft::Core::Weft::logger().debug("[MainWindow] config file writing error: " +
                                         e.displayText());
        return false;
    }
}

bool MainWindow::restoreConfig(bool noPlugin)
{
    ScopedModifier<sizeof(bool)> restoring(_bRestoringConfig, true);
    try
    {
        UserConfigReader reader({this, _project, &_mruProjects, [this] { applySettings(); },
                                 [this] { refreshWelcomeScreen(); }});
        reader.setPluginAllowed(!noPlugin);
        reader.readGlobal();
        if (!reader.readPlugins())
            loadFoundPlugins(*_project);
        const bool stateRestored = reader.readDockState();
        Helpers::showParserErrors(this, "Some errors occurred while reading the configuration",
                                  reader.getErrors(), false);
        // Scheduled last, so that a restore failing on the way leaves the
        // layout to the caller alone; the reset runs once the plug-ins'
        // docks exist.
        if (!stateRestored)
            QTimer::singleShot(0, this, &MainWindow::onActionResetLayoutTriggered);
        return true;
    }
    catch (...)
    {
        // The caller's own default layout is then the only one applied.
        const QString text =
            "Unable to load settings: " + QString::fromStdString(Util::System::describeException(
                                              std::current_exception(), "Unknown error"));
        QMessageBox box(QMessageBox::Warning, "Configuration file warning", text, QMessageBox::Ok,
                        this);
        DialogPresenter::current().exec(box);
        return false;
    }
}

void MainWindow::onActionResetLayoutTriggered()
{
    restoreState(defaultLayout(), 0);
    placeTrustBar();
}

void MainWindow::createMenuWindow(QmlMenu* menuWrapper)
{
    QMenu* menu = menuWrapper ? qobject_cast<QMenu*>(menuWrapper->getObject()) : nullptr;
    if (!menu)
        return;
    menu->clear();
    QMenu* popup = createPopupMenu();
    if (!popup)
        return;
    // The show-and-hide actions stay their docks' and tool bars': the menu
    // deletes what it owns when it is cleared. Only what the pop-up made
    // itself (its separators) passes to the menu.
    for (QAction* action : popup->actions())
    {
        popup->removeAction(action);
        if (action->parent() == popup)
            action->setParent(menu);
        menu->addAction(action);
    }
    delete popup;
}

void MainWindow::applySettings()
{
    for (BuilderSceneBase* scene : {static_cast<BuilderSceneBase*>(_flowBuilderScene),
                                    static_cast<BuilderSceneBase*>(_slideBuilderScene)})
    {
        ScopedViewDisabler disabler(scene, true);
        scene->reset();
    }

    const Settings& settings = Settings::instance();
    PropertyElement& author = _project->getProperty(QStringLiteral("Author"));
    const std::string configured = settings.get_savefile_author().toUtf8().toStdString();
    if (author.get().empty())
        author.setIfChanged(configured);

    _autosaveTimer.setInterval(settings.get_savefile_autosavePeriod() * 60000);
    if (settings.get_savefile_autosave())
        _autosaveTimer.start();
    else
        _autosaveTimer.stop();
}

void MainWindow::onActionSettingsTriggered()
{
    SettingDialog dialog(&Settings::instance(), this);
    if (DialogPresenter::current().exec(dialog) != QDialog::Accepted)
        return;
    saveConfig();
    applySettings();
}

void MainWindow::applyStylesheet()
{
    applySlidePreviewStyle(get_centralView(), _editingElement, get_preview());
}

} // namespace Bench
