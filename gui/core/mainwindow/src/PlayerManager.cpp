/*
 * Gives slide show code one access point to the player window. Most commands go through post(),
 * which queues them on the window that is current at the time of the call; getters, openSlide()
 * and the message and file dialogs work at once and return their result or failure to the caller.
 * The manager constructed last is the one that instance() returns. ScopedPlayerDialog points that
 * manager at another window for a while and then puts the previous one back.
 */
#include "Bench/PlayerManager.h"

#include "Bench/CommandLineParser.h"
#include "Bench/DialogPresenter.h"
#include "Bench/Project.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerDialog.h"
#include "PlayerRequest.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace Bench
{

namespace
{

// The desktop application's main window is not built into this library yet;
// this is the one place that will ask it.
bool mainWindowExists()
{
    return false;
}

} // namespace

PlayerManager* PlayerManager::_pInstance = nullptr;

// Two kinds of failure part here. A missing window throws from dialog() straight to the caller,
// while whatever the request throws later ends up in the log.
void PlayerManager::post(const QString& what, std::function<void(SlideViewerDialog&)> request)
{
    // The window is fixed now, so a request already queued still goes to it after
    // setPlayerDialog() or a ScopedPlayerDialog has changed the current one. The raw pointer is
    // also the context of the queued call, which Qt drops when the window is destroyed.
    SlideViewerDialog* window = &dialog();
    postPlayerRequest(window, what, [window, request = std::move(request)] { request(*window); });
}

PlayerManager::PlayerManager(SlideViewerDialog* dialog) : _pPlayerDialog(dialog), _pParent(dialog)
{
    _pInstance = this;
}

// Without a player window, the commands that need one throw until setPlayerDialog() or a
// ScopedPlayerDialog supplies it. Message and file dialogs already work, with parent as their
// parent.
PlayerManager::PlayerManager(QWidget* parent) : _pPlayerDialog(nullptr), _pParent(parent)
{
    _pInstance = this;
}

PlayerManager::~PlayerManager()
{
    // A copy going leaves the instance alone, so that it never points nowhere.
    if (_pInstance == this)
        _pInstance = nullptr;
}

// Poco's check throws when no manager exists, so one has to be constructed before the first call.
PlayerManager& PlayerManager::instance()
{
    poco_check_ptr(_pInstance);
    return *_pInstance;
}

void PlayerManager::setPlayerDialog(SlideViewerDialog* dialog)
{
    _pPlayerDialog = dialog;
}

// The player window comes first, so that dialogs opened during a slide show belong to it and not
// to the widget given at construction.
QWidget* PlayerManager::getParent() const
{
    return _pPlayerDialog ? _pPlayerDialog : _pParent;
}

bool PlayerManager::isRunningFromBuilder() const
{
    return mainWindowExists();
}

// Lets a long-running script repaint the window and also runs the requests that post() has queued
// so far. Key presses and clicks are not lost: they wait for the next pass that accepts them.
void PlayerManager::refresh()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
}

SlideViewerDialog& PlayerManager::dialog() const
{
    if (!_pPlayerDialog)
        throw Poco::NotFoundException("Unexisting player dialog");
    return *_pPlayerDialog;
}

SlideElement* PlayerManager::getCurrentSlide() const
{
    return dialog().currentSlide();
}

SlideElement* PlayerManager::getParentSlide() const
{
    return dialog().parentSlide();
}

// The pointer is only compared with the project's slides until it is known to be among them, so a
// deleted slide is not followed here. Null skips the check and is passed on to the window.
void PlayerManager::gotoSlide(SlideElement* slide)
{
    post("goto slide",
         [slide](SlideViewerDialog& window)
         {
             // The slide may have gone since the request was made.
             if (slide && !Project::instance().getSlides().contains(slide))
                 throw Poco::NotFoundException("the slide is no longer in the project");
             window.setSlide(slide);
         });
}

void PlayerManager::gotoSlide(const QString& name)
{
    post("goto slide " + name, [name](SlideViewerDialog& window) { window.setSlide(name); });
}

void PlayerManager::gotoSlideIndex(int index)
{
    post("goto slide " + QString::number(index),
         [index](SlideViewerDialog& window) { window.setSlideIndex(index); });
}

void PlayerManager::gotoNextSlide()
{
    post("next slide", [](SlideViewerDialog& window) { window.gotoNextSlide(); });
}

void PlayerManager::gotoPreviousSlide()
{
    post("previous slide", [](SlideViewerDialog& window) { window.gotoPreviousSlide(); });
}

// Unlike gotoSlide(), this calls the window directly, so an exception reaches the caller and is
// not logged by post().
void PlayerManager::openSlide(SlideElement* slide, bool bFixedSize)
{
    dialog().openSlide(slide, bFixedSize);
}

void PlayerManager::openSlide(const QString& name, bool bFixedSize)
{
    dialog().openSlide(name, bFixedSize);
}

void PlayerManager::openSlideIndex(int index, bool bFixedSize)
{
    dialog().openSlideIndex(index, bFixedSize);
}

void PlayerManager::setStatusMessage(const QString& message)
{
    post("status message",
         [message](SlideViewerDialog& window) { window.setStatusMessage(message); });
}

void PlayerManager::setStatusMessage(const QString& message, int duration)
{
    post("status message", [message, duration](SlideViewerDialog& window)
         { window.setStatusMessage(message, duration); });
}

void PlayerManager::clearStatusMessage()
{
    post("clear status message", [](SlideViewerDialog& window) { window.clearStatusMessage(); });
}

void PlayerManager::setProgressBarEnabled(bool enabled)
{
    post("progress bar",
         [enabled](SlideViewerDialog& window) { window.setProgressBarEnabled(enabled); });
}

void PlayerManager::setProgressBarProgress(int progress)
{
    post("progress",
         [progress](SlideViewerDialog& window) { window.setProgressBarProgress(progress); });
}

void PlayerManager::setProgressBarRange(int minimum, int maximum)
{
    post("progress range", [minimum, maximum](SlideViewerDialog& window)
         { window.setProgressBarRange(minimum, maximum); });
}

void PlayerManager::showHelp()
{
    post("show help", [](SlideViewerDialog& window) { window.showHelp(); });
}

void PlayerManager::hideHelp()
{
    post("hide help", [](SlideViewerDialog& window) { window.hideHelp(); });
}

void PlayerManager::showHelpSlide(int index)
{
    post("show help of slide", [index](SlideViewerDialog& window) { window.showHelpSlide(index); });
}

void PlayerManager::showHelpAnchor(const QString& anchor)
{
    post("show help at " + anchor,
         [anchor](SlideViewerDialog& window) { window.showHelpAnchor(anchor); });
}

// The script setting changes at once, even ahead of requests queued earlier, whereas the closing
// waits its turn behind them.
void PlayerManager::close(bool runScripts)
{
    dialog().setScriptEnabled(runScripts);
    post("close", [](SlideViewerDialog& window) { window.close(); });
}

void PlayerManager::runStartingScript()
{
    post("starting script", [](SlideViewerDialog& window) { window.runSlideStartingScript(); });
}

void PlayerManager::runEndingScript()
{
    post("ending script", [](SlideViewerDialog& window) { window.runSlideEndingScript(); });
}

QString PlayerManager::showSaveFileDialog(const QString& caption, const QString& directory,
                                          const QString& filter)
{
    return DialogPresenter::getSaveFileName(getParent(), caption, directory, filter);
}

QString PlayerManager::showOpenFileDialog(const QString& caption, const QString& directory,
                                          const QString& filter)
{
    return DialogPresenter::getOpenFileName(getParent(), caption, directory, filter);
}

QString PlayerManager::showFolderDialog(const QString& caption, const QString& directory)
{
    return DialogPresenter::getExistingDirectory(getParent(), caption, directory);
}

// Shows a message box with one button for each part of buttons, separated by semicolons, and
// returns the text of the pressed one. With "Retry;Skip;Stop", pressing the second button gives
// index 1 and so "Skip".
QString PlayerManager::showMessage(const QString& title, const QString& text, const QString& icon,
                                   const QString& buttons)
{
    static const QList<QPair<QString, QMessageBox::Icon>> icons = {
        {QString(), QMessageBox::NoIcon},
        {"information", QMessageBox::Information},
        {"warning", QMessageBox::Warning},
        {"critical", QMessageBox::Critical},
        {"question", QMessageBox::Question}};

    QMessageBox box(getParent());
    box.setWindowTitle(title);
    box.setText(text);
    // A name outside the table is taken as the path of an image file.
    auto known = std::find_if(icons.begin(), icons.end(),
                              [&icon](const auto& entry) { return entry.first == icon; });
    if (known != icons.end())
        box.setIcon(known->second);
    else
        box.setIconPixmap(QPixmap(icon)); // empty when the file cannot be read

    // Empty parts are kept, so parts and added have the same length and an index in one is valid
    // in the other.
    const QStringList parts = buttons.split(';');
    QList<QPushButton*> added;
    for (const QString& part : parts)
        added.append(box.addButton(part, QMessageBox::NoRole));
    DialogPresenter::current().exec(box);
    // No clicked button gives index -1, and the answer is then an empty string.
    const int pressed = added.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return pressed >= 0 ? parts.at(pressed) : QString();
}

// Returns the values that follow "--" on the command line of the running program.
QStringList PlayerManager::getCommandLine() const
{
    return getCommandLine(QCoreApplication::arguments());
}

// Works on the list it is given, so it does not depend on a running application.
QStringList PlayerManager::getCommandLine(const QStringList& arguments)
{
    CommandLineParser parser;
    parser.parse(arguments);
    try
    {
        return parser.getValues("--");
    }
    catch (const Poco::InvalidArgumentException&)
    {
        // "--" with nothing after it.
        return QStringList();
    }
}

// The previous window is read through _manager, so _manager has to be declared before _previous in
// the class: members are initialised in the order of their declaration. A manager must exist by
// now, or instance() throws.
ScopedPlayerDialog::ScopedPlayerDialog(SlideViewerDialog* dialog)
    : _manager(&PlayerManager::instance()), _previous(_manager->_pPlayerDialog)
{
    _manager->_pPlayerDialog = dialog;
}

// Scopes have to end in the reverse order of their creation, since each puts back the window it
// found.
ScopedPlayerDialog::~ScopedPlayerDialog()
{
    // Nothing to give back to a manager that went meanwhile.
    if (PlayerManager::_pInstance == _manager)
        _manager->_pPlayerDialog = _previous;
}

} // namespace Bench
