/*
 * Runs the slide show window and the project's and slides' scripts around each change of slide.
 * setSlide() does the switching for the buttons, the player links and nested windows. _pSlide is
 * the state the other methods share; elementEvent() clears it and turns scripts off when the slide
 * is destroyed, so they test it before reading the slide. openSlide() shows a second window with
 * this one as parent and blocks in exec() until closeEvent() ends the loop. Ready scripts are
 * queued on the event loop rather than run during the switch.
 */
#include "Bench/SlideViewerDialog.h"

#include "Bench/ElementEvents.h"
#include "Bench/Helpers.h"
#include "Bench/PlayerManager.h"
#include "Bench/PropertyElement.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideHelpDialog.h"
#include "Bench/SlideView.h"
#include "Bench/SlideViewerScene.h"
#include "Bench/TypedProperty.h"
#include "PlayerRequest.h"

#include "Util/Scripting/ScriptSession.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>

#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace Bench
{

namespace
{

const char* const PlayerScheme = "player";

// The "player" scheme has one handler per process. Nested windows take it
// over while they live; when one goes, the window registered before it gets
// it back, so the parent's links keep working.
std::vector<SlideViewerDialog*>& urlHandlers()
{
    static std::vector<SlideViewerDialog*> handlers;
    return handlers;
}

// Qt keeps one handler for a scheme, so the newest window replaces the one before. The slot is
// given by name and must remain invokable as "handleUrl".
void registerUrlHandler(SlideViewerDialog* window)
{
    urlHandlers().push_back(window);
    QDesktopServices::setUrlHandler(PlayerScheme, window, "handleUrl");
}

void unregisterUrlHandler(SlideViewerDialog* window)
{
    std::vector<SlideViewerDialog*>& handlers = urlHandlers();
    // Read before the erase, which changes back(). A window that goes while a newer one is
    // registered just leaves the list, and the active handler stays as it is.
    const bool current = !handlers.empty() && handlers.back() == window;
    handlers.erase(std::remove(handlers.begin(), handlers.end(), window), handlers.end());
    if (!current)
        return;
    if (handlers.empty())
        QDesktopServices::unsetUrlHandler(PlayerScheme);
    else
        QDesktopServices::setUrlHandler(PlayerScheme, handlers.back(), "handleUrl");
}

// Read under the property's disabler lock, which the engine property's get() takes.
template <class T> T readProperty(const ElementBase& element, const char* name)
{
    // The caller's T must fit the type of the named property. A null property raises a Poco
    // exception here instead of being dereferenced.
    const Weft::Core::AbstractProperty* property = element.getProperty(name).getInternal();
    poco_check_ptr(property);
    return typedProperty<T>(*property).get();
}

// For an element named "Intro" and "ready" this gives "Slide Intro ready script".
std::string slideScriptName(const SlideElement& slide, const char* which)
{
    return "Slide " + slide.getElementName().toStdString() + " " + which + " script";
}

// The script runs in the slide's own context. The result tells setSlide() and closeEvent() whether
// to go on.
bool runSlideScript(SlideElement* slide, const char* which,
                    const Util::Scripting::ScriptFunction& function)
{
    Util::Scripting::ScriptSession session(slide->scriptContext(), slideScriptName(*slide, which));
    return session.call(function);
}

bool runProjectScript(const char* name, const Util::Scripting::ScriptFunction& function)
{
    // Project scripts run without a context of their own.
    Util::Scripting::ScriptSession session(name, nullptr);
    return session.call(function);
}

} // namespace

SlideViewerDialog::SlideViewerDialog(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      _observerHandler(*this, nullptr)
{
    const Project& project = Project::instance();
    setWindowTitle(project.getFileName());

    _pScene = new SlideViewerScene(this);
    _pView = new SlideView(this);
    _pView->setScene(_pScene);
    _pView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _pView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _pView->setDragMode(QGraphicsView::NoDrag);
    _pView->setFrameShape(QFrame::NoFrame);
    _pView->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform | QPainter::HighQualityAntialiasing);
    setMinimumSize(100, 100);

    switch (readProperty<unsigned int>(project, "SlideState"))
    {
    case Project::MaximizedSlideState:
        setWindowState(windowState() | Qt::WindowMaximized);
        break;
    case Project::FullscreenSlideState:
        setWindowState(windowState() | Qt::WindowFullScreen);
        break;
    default:
        break;
    }

    // Created whatever the project's settings are, because updateSlide() and the help methods use
    // it without a null check.
    _pHelpDialog = new SlideHelpDialog(this);
    // The bars are created just if the project asks for them, so their pointers may stay null for
    // the window's whole life.
    if (readProperty<bool>(project, "SlideButtons"))
        initNavigationBar();
    initStatusBar(
        static_cast<Project::StatusBarMode>(readProperty<unsigned int>(project, "StatusBar")));

    setAutoFillBackground(true);
    new QShortcut(QKeySequence::HelpContents, this, this, &SlideViewerDialog::showHelp);
    new QShortcut(Qt::Key_F11, this, this, &SlideViewerDialog::onFullScreenClicked);
    new QShortcut(Qt::CTRL + Qt::Key_Enter, this, this, &SlideViewerDialog::onFullScreenClicked);

    registerUrlHandler(this);
}

// Gives the player scheme back and detaches the observer, so neither keeps pointing at a destroyed
// window.
SlideViewerDialog::~SlideViewerDialog()
{
    unregisterUrlHandler(this);
    _observerHandler.setNotifier(nullptr);
}

SlideElement* SlideViewerDialog::parentSlide() const
{
    auto* parent = qobject_cast<SlideViewerDialog*>(parentWidget());
    return parent ? parent->currentSlide() : nullptr;
}

// A window counts as nested when its parent widget is itself a slide viewer, as in openSlide().
// Nested windows don't run the project's scripts.
bool SlideViewerDialog::isNested() const
{
    return qobject_cast<SlideViewerDialog*>(parentWidget()) != nullptr;
}

// Switches in a fixed order: ending script of the old slide, the switch itself, project starting
// script for a first slide, slide starting script, then the queued ready script. False after the
// ending script means the old slide stays; false after a starting script means the new slide is
// already shown but its ready script isn't queued.
bool SlideViewerDialog::setSlide(SlideElement* slide)
{
    if (slide == _pSlide)
        return true;
    // Has to be worked out before _pSlide is overwritten below.
    const bool first = !_pSlide && !isNested();
    if (_pSlide && _scriptEnabled && !runSlideEndingScript())
        return false;

    _pSlide = slide;
    // Scene, observer, size and style are switched before the starting scripts run, so these
    // already find the new slide in place.
    _pScene->showSlide(slide);
    _observerHandler.setNotifier(slide);
    updateSlide();
    applyStyleSheet();

    if (!_scriptEnabled)
        return true;
    if (first && !runProjectStartingScript())
        return false;
    if (_pSlide && !runSlideStartingScript())
        return false;
    // For a hidden window the ready script is left to showEvent().
    if (isVisible())
        queueReadyScript();
    return true;
}

bool SlideViewerDialog::setSlide(const QString& sName)
{
    return setSlide(Project::instance().getSlide(sName));
}

bool SlideViewerDialog::setSlideIndex(int index)
{
    return setSlide(Project::instance().getSlide(index));
}

// Blocks until the nested window closes. The window lives on the stack, so it is gone when this
// returns. If setSlide() fails, for example in a starting script, the window is never shown.
void SlideViewerDialog::openSlide(SlideElement* slide, bool bFixedSize)
{
    SlideViewerDialog nested(this);
    if (bFixedSize && slide)
    {
        // Replacing the flags removes the minimize and maximize buttons. It is done before exec()
        // because setWindowFlags() hides a visible window.
        nested.setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint |
                              Qt::WindowCloseButtonHint);
        nested.setFixedSize(readProperty<int>(*slide, "width"),
                            readProperty<int>(*slide, "height"));
        nested.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    ScopedPlayerDialog current(&nested);
    if (nested.setSlide(slide))
        nested.exec();
}

void SlideViewerDialog::openSlide(const QString& sName, bool bFixedSize)
{
    openSlide(Project::instance().getSlide(sName), bFixedSize);
}

void SlideViewerDialog::openSlideIndex(int index, bool bFixedSize)
{
    openSlide(Project::instance().getSlide(index), bFixedSize);
}

void SlideViewerDialog::showHelp()
{
    _pHelpDialog->show();
}

void SlideViewerDialog::hideHelp()
{
    _pHelpDialog->hide();
}

void SlideViewerDialog::showHelpSlide(int index)
{
    // The dialog must be visible first, as its scroll methods ignore calls while it is hidden.
    _pHelpDialog->show();
    _pHelpDialog->scrollToSlide(index);
}

void SlideViewerDialog::showHelpAnchor(const QString& anchor)
{
    _pHelpDialog->show();
    _pHelpDialog->scrollToAnchor(anchor);
}

void SlideViewerDialog::handleUrl(const QUrl& link)
{
    const QString host = link.host(QUrl::FullyDecoded);
    if (host == "goto")
    {
        const int index = link.path().remove('/').toInt();
        postPlayerRequest(this, "goto slide " + QString::number(index),
                          [this, index] { setSlideIndex(index); });
    }
    else if (host == "previous")
    {
        postPlayerRequest(this, "previous slide", [this] { gotoPreviousSlide(); });
    }
    else if (host == "next")
    {
        postPlayerRequest(this, "next slide", [this] { gotoNextSlide(); });
    }
}

void SlideViewerDialog::gotoNextSlide()
{
    if (!_pSlide)
        return;
    const Project& project = Project::instance();
    const int index = _pSlide->getIndex();
    // Of five slides the last has index 4, and 4 < 4 is false, so the show stays there instead of
    // wrapping round.
    if (index >= 0 && index < project.getSlides().size() - 1)
        setSlide(project.getSlide(index + 1));
}

void SlideViewerDialog::gotoPreviousSlide()
{
    if (!_pSlide)
        return;
    const int index = _pSlide->getIndex();
    if (index > 0)
        setSlide(Project::instance().getSlide(index - 1));
}

// Having no slide counts as success here and in the two methods below, so callers go on as after a
// script that succeeded.
bool SlideViewerDialog::runSlideStartingScript()
{
    return !_pSlide || runSlideScript(_pSlide, "starting", _pSlide->getStartingScript());
}

bool SlideViewerDialog::runSlideReadyScript()
{
    return !_pSlide || runSlideScript(_pSlide, "ready", _pSlide->getReadyScript());
}

bool SlideViewerDialog::runSlideEndingScript()
{
    return !_pSlide || runSlideScript(_pSlide, "ending", _pSlide->getEndingScript());
}

bool SlideViewerDialog::runProjectStartingScript()
{
    return runProjectScript("Project starting script", Project::instance().getStartingScript());
}

bool SlideViewerDialog::runProjectEndingScript()
{
    return runProjectScript("Project ending script", Project::instance().getEndingScript());
}

// Shows the window modally and returns once closeEvent() has ended the local loop.
void SlideViewerDialog::exec()
{
    // The attribute must be set before show() to take effect; the earlier value is restored at the
    // end.
    const bool modal = testAttribute(Qt::WA_ShowModal);
    setAttribute(Qt::WA_ShowModal, true);
    show();
    QEventLoop loop;
    _pEventLoop = &loop;
    // The window may be deleted while the loop runs. The guarded pointer is then null, and no
    // member may be touched any more.
    QPointer<SlideViewerDialog> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return;
    // The loop is a local object, so a later closeEvent() mustn't find its address.
    _pEventLoop = nullptr;
    setAttribute(Qt::WA_ShowModal, modal);
}

void SlideViewerDialog::updateSlide()
{
    if (!_pSlide)
        return;
    const QSize size = slideSize();
    // Resizes just when the slide's own size has changed, so a change of another property doesn't
    // undo a size the user has chosen.
    if (size.width() != _slideWidth || size.height() != _slideHeight)
    {
        setMinimumSize(sizeHint());
        // A minimized, maximized or full screen window keeps its state and gets just the new
        // minimum size.
        if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            resize(sizeHint());
        _slideWidth = size.width();
        _slideHeight = size.height();
    }
    if (_pSlideLabel)
        _pSlideLabel->setText(tr("Slide %1 of %2")
                                  .arg(_pSlide->getIndex() + 1)
                                  .arg(Project::instance().getSlides().size()));
    _pHelpDialog->scrollToSlide(_pSlide->getIndex());
}

// Needs a current slide; the callers check _pSlide first.
QSize SlideViewerDialog::slideSize() const
{
    return QSize(readProperty<int>(*_pSlide, "width"), readProperty<int>(*_pSlide, "height"));
}

void SlideViewerDialog::applyStyleSheet()
{
    if (!_pSlide)
        return;
    const std::string styleSheet = _pSlide->getStyleSheetProperty().getStyleSheet();
    Helpers::applyStyleSheet(this, readProperty<std::string>(*_pSlide, "StyleSheetID"),
                             QString::fromStdString(styleSheet));
}

// Keeps the window in step with changes to the slide and ends the show when the slide is
// destroyed.
void SlideViewerDialog::elementEvent(const ElementEvent& event)
{
    ElementBase* element = event.getElement();
    if (!_pSlide || !element)
        return;
    switch (event.type())
    {
    case DestroyingEventType:
        // A slide that is just moving to another parent lives on, so the show continues.
        if (element != _pSlide ||
            static_cast<const DestroyingElementEvent&>(event).isChangingParent())
            break;
        [[fallthrough]];
    case DestroyEventType:
        // Only the slide's final event reaches its own observers; nothing of
        // the slide may run or be read any more.
        if (element == _pSlide)
        {
            // These must be cleared before close(): closeEvent() would otherwise run the ending
            // script of a slide that is being destroyed.
            _scriptEnabled = false;
            _pSlide = nullptr;
            _observerHandler.setNotifier(nullptr);
            close();
        }
        break;
    case ChangeEventType:
        // The slide's own properties announce their changes as their own.
        if (element == _pSlide || element->tryGetParent() == _pSlide)
            updateSlide();
        break;
    case ChangeStyleSheetEventType:
        if (element == _pSlide)
            applyStyleSheet();
        break;
    default:
        break;
    }
}

void SlideViewerDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _pView->fitInView(_pScene->sceneRect(), Qt::KeepAspectRatio);
    // Picks up the ready script of a slide that was set while the window was hidden.
    if (_readyScriptPending && _pSlide && _scriptEnabled)
        queueReadyScript();
}

// The zero timer runs the script once control is back in the event loop. The flag is cleared at
// once so that showing the window again doesn't queue a second run, and passing this as context
// drops the call if the window is destroyed first.
void SlideViewerDialog::queueReadyScript()
{
    _readyScriptPending = false;
    QTimer::singleShot(0, this,
                       [this]
                       {
                           // Tested again because the slide may have been destroyed since the call
                           // was queued.
                           if (_scriptEnabled)
                               runSlideReadyScript();
                       });
}

// The project's ending script follows just for a window that isn't nested, and after the slide's
// own script has succeeded. A failed script doesn't keep the window open, since the event is
// accepted either way.
void SlideViewerDialog::closeEvent(QCloseEvent* event)
{
    if (_scriptEnabled && runSlideEndingScript() && !isNested())
        runProjectEndingScript();
    QWidget::closeEvent(event);
    event->accept();
    // Set while exec() is waiting; leaving the loop lets it return.
    if (_pEventLoop)
        _pEventLoop->exit(0);
    emit closed();
}

void SlideViewerDialog::onFullScreenClicked()
{
    // Flips the full screen bit alone, so a maximized window is maximized again after leaving full
    // screen.
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

} // namespace Bench
