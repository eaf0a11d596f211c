// The main window's welcome page, its update installs and the tutorials.
#include "Bench/AsyncUpdateInstaller.h"
#include "Bench/CommandGuard.h"
#include "Bench/DialogPresenter.h"
#include "Bench/HelpEngine.h"
#include "Bench/HelpMenuBuilder.h"
#include "Bench/Helpers.h"
#include "Bench/MainWindow.h"
#include "Bench/Project.h"
#include "Bench/TutorialOverlayWidget.h"
#include "Bench/UndoEngine.h"
#include "Bench/UpdaterClient.h"
#include "Bench/WelcomeScreenHelper.h"

#include <Poco/Exception.h>

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWidget>
#include <QUrl>

namespace Bench
{
namespace
{

const char* const UpdateTitle = "Quillbench update";

// The change log, when there is one, in the box's details.
void addChangelog(QMessageBox& box, const QString& changelog)
{
    // Without a change log the box gets no details section and no hint about one.
    if (changelog.isEmpty())
        return;
    box.setInformativeText(MainWindow::tr("<html>Changelog is available in the details."));
    box.setDetailedText(changelog);
}

// Starts the program of a command line with its arguments, no shell between.
void launchApp(const QString& commandLine)
{
    // Quoted parts stay together: "C:/My App/app.exe" -x, with the quotes as written, gives two
    // words, the program and one argument. An empty command line gives no words, which is tested
    // before first() is called. A failed start is only logged.
    const QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty() || !QProcess::startDetached(words.first(), words.mid(1)))
        qWarning().noquote() << "Cannot start" << commandLine;
}

} // namespace

// Builds the helper, the page and the tutorial overlay in that order. The page and overlay share
// the window's QML engine, and both start hidden.
void MainWindow::createWelcomeScreen()
{
    WelcomeScreenHelper::registerQmlType();
    _welcomeScreenHelper = new WelcomeScreenHelper(this);
    _welcomeScreenHelper->update_getStartedTutorialUrl(get_tutorialUrl());
    // The help menu was built first; the page links to three of its documents.
    _welcomeScreenHelper->update_referenceDocUrl(getReferenceDocUrl().toString());
    _welcomeScreenHelper->update_requirementsDocUrl(getRequirementsDocUrl().toString());
    _welcomeScreenHelper->update_goFurtherDocUrl(getGoFurtherDocUrl().toString());
    initializeSamples();
    connect(_welcomeScreenHelper, &WelcomeScreenHelper::actionRequested, this,
            &MainWindow::onWelcomeScreenActionRequested);

    // The name must be in the root context before setSource() loads the page, or its bindings
    // would not find the helper on first evaluation.
    _qmlEngine.rootContext()->setContextProperty("WelcomeScreenHelper", _welcomeScreenHelper);
    _welcomeScreenView = new QQuickWidget(&_qmlEngine, this);
    _welcomeScreenView->setObjectName("WelcomeScreenView");
    _welcomeScreenView->setResizeMode(QQuickWidget::SizeRootObjectToView);
    _welcomeScreenView->setSource(QUrl("qrc:///Bench/WelcomeScreen.qml"));
    _welcomeScreenView->hide();
    update_welcomeScreenVisible(false);

    _tutorialOverlay = new TutorialOverlayWidget(&_qmlEngine, this);
    _tutorialOverlay->hide();
}

// The pointers are reset because the show, hide, event and escape methods test them and may still
// be called afterwards.
void MainWindow::destroyWelcomeScreen()
{
    // They run on the window's engine, which goes before the window's children.
    delete _tutorialOverlay;
    _tutorialOverlay = nullptr;
    delete _welcomeScreenView;
    _welcomeScreenView = nullptr;
}

// The overlay is sized by hand to cover the whole window, so this has to be repeated whenever the
// window changes size.
void MainWindow::placeWelcomeScreen()
{
    if (_tutorialOverlay)
        _tutorialOverlay->setGeometry(0, 0, width(), height());
}

// Fills the page with current data before it appears. isHidden() tells whether the page itself was
// hidden, so the check holds even while the main window is not on screen.
void MainWindow::showWelcomeScreen()
{
    if (!_welcomeScreenView || !_welcomeScreenView->isHidden())
        return;
    update_welcomeScreenVisible(true);
    refreshWelcomeScreen();
    _welcomeScreenView->show();
    _welcomeScreenView->raise();
    // Raising the page would cover a tutorial that is already open, so the overlay is put back on
    // top.
    if (_tutorialOverlay && !_tutorialOverlay->isHidden())
        _tutorialOverlay->raise();
}

void MainWindow::hideWelcomeScreen()
{
    if (!_welcomeScreenView || _welcomeScreenView->isHidden())
        return;
    _welcomeScreenView->hide();
    update_welcomeScreenVisible(false);
}

// Reads version, recent projects and updater state afresh. It does nothing before the helper
// exists, so it can be called early.
void MainWindow::refreshWelcomeScreen()
{
    if (!_welcomeScreenHelper)
        return;
    _welcomeScreenHelper->update_currentVersion(
        WelcomeScreenHelper::versionText(Helpers::getProductVersion()));
    _welcomeScreenHelper->update_mruList(WelcomeScreenHelper::recentList(_mruProjects));
    _welcomeScreenHelper->refreshUpdateState(_updaterClient->isInstalling(),
                                             _updaterClient->hasUpdate(),
                                             _updaterClient->hasNewVersion());
}

void MainWindow::onActionWelcomeTriggered()
{
    showWelcomeScreen();
}

// Lists samples and templates and rebuilds the template entries of the "New" menu. It runs at
// creation and again after an installed update, so the old entries have to go before new ones are
// added.
void MainWindow::initializeSamples()
{
    const QString folder = HelpEngine::getApplicationDirectory();
    _welcomeScreenHelper->update_samplesList(WelcomeScreenHelper::listSamples(folder));
    _welcomeScreenHelper->update_templatesList(WelcomeScreenHelper::listTemplates(folder));

    // menuBar() would make a bar where the description gave none.
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    QMenu* menu = bar ? bar->findChild<QMenu*>("subMenuNew") : nullptr;
    if (!menu)
        return;
    // Everything behind the first separator counts as a template entry. A menu of Blank,
    // separator, T1, T2 is cut to Blank, separator, and the current templates are appended.
    bool afterSeparator = false;
    // actions() returns a list of its own, so removing from the menu inside the loop does not
    // disturb the iteration.
    for (QAction* action : menu->actions())
    {
        if (afterSeparator)
        {
            menu->removeAction(action);
            // Entries made below have the window as parent and would pile up if they were only
            // removed from the menu. An action with another parent is taken out but left to its
            // owner.
            if (action->parent() == this)
                delete action;
        }
        else if (action->isSeparator())
            afterSeparator = true;
    }
    for (const QVariant& entry : _welcomeScreenHelper->get_templatesList())
    {
        const QVariantMap entryMap = entry.toMap();
        auto* action = new QAction(entryMap.value("title").toString(), this);
        action->setProperty("filepath", entryMap.value("filePath"));
        connect(action, &QAction::triggered, this, &MainWindow::onTemplateClicked);
        menu->addAction(action);
    }
}

// An unknown name gives an empty variant, which turns into a null object and a null item. The same
// goes for an object that is not a QQuickItem, so callers must test the result.
QQuickItem* MainWindow::getQuickItemByObjectName(QString name)
{
    if (!_welcomeScreenHelper)
        return nullptr;
    return qobject_cast<QQuickItem*>(
        _welcomeScreenHelper->get_objectsByName().value(name).value<QObject*>());
}

bool MainWindow::event(QEvent* event)
{
    // The type first: children are added while the members below are not set yet.
    switch (event->type())
    {
    case QEvent::MouseMove:
    case QEvent::ShortcutOverride:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        // While the page or a tutorial is visible, these mouse, hover and shortcut events are
        // reported as unhandled and do not reach QMainWindow. Other events take the normal path.
        if ((_welcomeScreenView && _welcomeScreenView->isVisible()) ||
            (_tutorialOverlay && _tutorialOverlay->isVisible()))
            return false;
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

// This and the other updater slots below pass the download state on to the page. They need the
// helper from createWelcomeScreen().
void MainWindow::onUpdaterClientUpdateDownloading()
{
    _welcomeScreenHelper->setUpdateDownloading();
}

void MainWindow::onUpdaterClientUpdateInstallable()
{
    _welcomeScreenHelper->setUpdateInstallable();
}

void MainWindow::onUpdaterClientNewVersionDownloading()
{
    _welcomeScreenHelper->setNewVersionDownloading();
}

void MainWindow::onUpdaterClientNewVersionInstallable()
{
    _welcomeScreenHelper->setNewVersionInstallable();
}

void MainWindow::onUpdaterClientDownloadFailed()
{
    _welcomeScreenHelper->setDownloadFailed();
}

void MainWindow::onUpdaterClientDownloadProgress(float progress)
{
    _welcomeScreenHelper->update_downloadProgress(progress);
}

// The string means something different for each action: a file path, a URL or a command line.
// Actions such as installing or hiding do not use it, and an unknown action number is ignored.
void MainWindow::onWelcomeScreenActionRequested(int action, QString pathOrUrl)
{
    CommandGuard::run(this, tr("Welcome screen"), QString(),
                      [&]
                      {
                          switch (action)
                          {
                          case WelcomeScreenHelper::NewFile:
                              // If closing the current project is refused, the page stays open.
                              if (closeCurrentProject())
                                  hideWelcomeScreen();
                              break;
                          case WelcomeScreenHelper::OpenFile:
                              openFromWelcomeScreen(pathOrUrl);
                              break;
                          case WelcomeScreenHelper::ImportFile:
                              newProjectFromTemplate(pathOrUrl);
                              break;
                          case WelcomeScreenHelper::OpenWebsite:
                          case WelcomeScreenHelper::OpenDocument:
                              HelpMenuBuilder::openUrl(this, QUrl(pathOrUrl));
                              break;
                          case WelcomeScreenHelper::LaunchApp:
                              launchApp(pathOrUrl);
                              break;
                          case WelcomeScreenHelper::StartTutorial:
                              onActionTutorialTriggered(pathOrUrl);
                              break;
                          case WelcomeScreenHelper::InstallUpdate:
                              installUpdate();
                              break;
                          case WelcomeScreenHelper::InstallNewVersion:
                              installNewVersion();
                              break;
                          case WelcomeScreenHelper::HideWelcomeScreen:
                              hideWelcomeScreen();
                              break;
                          case WelcomeScreenHelper::RestartDownload:
                              // The retry state is set before the restart, so whatever the updater
                              // reports afterwards replaces it and not the other way round.
                              _welcomeScreenHelper->setDownloadRetrying();
                              _updaterClient->restart();
                              break;
                          default:
                              break;
                          }
                      });
}

// Asks first, then runs the installer in its own thread behind a modal box. A local event loop
// keeps the windows painting, and the method returns only when the installation is over.
void MainWindow::installUpdate()
{
    if (!_updaterClient->hasUpdate())
        return;
    QMessageBox question(QMessageBox::NoIcon, UpdateTitle,
                         tr("<html>Quillbench will install new content.<br/>Do you want to "
                            "install the new content now?"),
                         QMessageBox::Yes | QMessageBox::Cancel);
    question.setDefaultButton(QMessageBox::Cancel);
    addChangelog(question, _updaterClient->getChangelog());
    if (DialogPresenter::current().exec(question) != QMessageBox::Yes)
        return;

    QMessageBox busy(QMessageBox::Information, tr(UpdateTitle),
                     tr("<html>Quillbench is updating..."), QMessageBox::NoButton, this);
    busy.setStandardButtons(QMessageBox::NoButton);
    busy.setWindowModality(Qt::ApplicationModal);
    busy.setCursor(Qt::WaitCursor);
    AsyncUpdateInstaller installer(_updaterClient);
    QEventLoop loop;
    // finished is emitted in the worker thread, so both calls are queued to this one. Even if the
    // installer ends before loop.exec() starts, the quit is delivered once the loop runs.
    connect(&installer, &QThread::finished, &busy, &QWidget::hide);
    connect(&installer, &QThread::finished, &loop, &QEventLoop::quit);
    busy.show();
    installer.start();
    loop.exec();
    // finished comes shortly before the thread has really ended. A QThread must not be destroyed
    // while running, and the result is read only after this.
    installer.wait();

    // Done on success and failure alike, so the page no longer shows the state from before the
    // attempt.
    refreshWelcomeScreen();
    if (installer.getResult())
    {
        // The update may have brought other samples or templates, so the page lists and the menu
        // are rebuilt.
        initializeSamples();
        DialogPresenter::information(this, tr(UpdateTitle),
                                     tr("<html>Quillbench has successfully been updated."),
                                     QMessageBox::Close);
    }
    else
        DialogPresenter::warning(
            this, tr(UpdateTitle),
            tr("<html>Quillbench was not able to apply the update. Please try again later."),
            QMessageBox::Close);
}

// The new installer needs the application closed, so unsaved changes are settled in the same
// question. A modified project offers Save, Discard and Cancel, an unmodified one just Yes and
// Cancel.
void MainWindow::installNewVersion()
{
    if (!_updaterClient->hasNewVersion())
        return;
    QMessageBox question;
    question.setWindowTitle(UpdateTitle);
    if (isWindowModified())
    {
        const QString name =
            _project->getFileName().isEmpty() ? QString("New project") : _project->getFileName();
        // The text is rich text, so the project name is escaped; a name containing "<" would
        // otherwise be read as markup.
        question.setText(
            tr("<html>Quillbench needs to be closed to launch the new installer.<br/>The project "
               "<i>%1</i> has been modified.<br/>Do you want to save these changes and intall "
               "the new version of Quillbench now?")
                .arg(name.toHtmlEscaped()));
        question.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    }
    else
    {
        question.setText(tr("<html>Quillbench needs to be closed to launch the new "
                            "installer.<br/>Do you want to install the new version of "
                            "Quillbench now?"));
        question.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
    }
    question.setDefaultButton(QMessageBox::Cancel);
    addChangelog(question, _updaterClient->getChangelog());
    const int answer = DialogPresenter::current().exec(question);
    if (answer != QMessageBox::Yes && answer != QMessageBox::Discard && answer != QMessageBox::Save)
        return;
    // A save that fails or is cancelled stops the installation, so the changes are not lost by
    // quitting. Discard and Yes go straight on.
    if (answer == QMessageBox::Save && !onActionSaveProjectTriggered())
        return;
    // The application quits only once the installer was launched; otherwise it stays open and
    // names the path for a manual start.
    if (_updaterClient->applyNewVersion())
        QCoreApplication::quit();
    else
        DialogPresenter::critical(this, UpdateTitle,
                                  "Could not launch Quillbench updater from " +
                                      _updaterClient->getUpdatePath().toHtmlEscaped() +
                                      ".<br/>You can try running it manually.",
                                  QMessageBox::Ok);
}

// The tutorial loads only after the current project was closed; if the user keeps the project,
// nothing changes.
void MainWindow::onActionTutorialTriggered(QString pathOrUrl)
{
    if (closeCurrentProject())
        _tutorialOverlay->loadTutorial(QUrl(pathOrUrl));
}

// One press closes one layer, the topmost first: a visible tutorial goes before the welcome page
// under it.
void MainWindow::onEscapePressed()
{
    if (_tutorialOverlay && _tutorialOverlay->isVisible())
        _tutorialOverlay->unloadTutorial();
    else if (_welcomeScreenView && _welcomeScreenView->isVisible())
        hideWelcomeScreen();
}

// The closing check comes before the file is opened, so a refusal leaves both the project and the
// page as they were.
void MainWindow::openFromWelcomeScreen(const QString& path)
{
    if (!checkProjectClosing())
        return;
    openFile(path);
    hideWelcomeScreen();
}

} // namespace Bench
