// The slide show window: shows one slide of the project at a time, scaled to
// the window with its aspect ratio kept, steps through the slides, runs the
// project's and the slides' scripts at fixed moments, shows the status
// messages and the progress that scripts ask for through the player manager,
// and follows links of the "player" scheme. A window whose parent is another
// one is nested: it runs no project script. Its bars are placed by hand in
// resizeEvent. GUI thread only.
#pragma once

#include "Bench/ElementObserver.h"
#include "Bench/ElementObserverHandler.h"
#include "Bench/Export.h"
#include "Bench/Project.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class QEventLoop;
class QLabel;
class QProgressBar;
class QTimer;

namespace Bench
{

class SlideElement;
class SlideHelpDialog;
class SlideView;
class SlideViewerScene;

class BENCH_CORE_API SlideViewerDialog : public QWidget, public ElementObserver
{
    Q_OBJECT

public:
    explicit SlideViewerDialog(QWidget* parent = nullptr);
    ~SlideViewerDialog() override;

    SlideElement* currentSlide() const { return _pSlide; }
    // The slide of the window this one is nested in, or null.
    SlideElement* parentSlide() const;
    void setScriptEnabled(bool enabled) { _scriptEnabled = enabled; }

signals:
    void closed();

public slots:
    // False when a script failed. The lookups by name and index raise
    // Poco::NotFoundException for a slide that is not there, changing nothing.
    bool setSlide(Bench::SlideElement* slide);
    bool setSlide(const QString& sName);
    bool setSlideIndex(int index);
    // Shows the slide in a nested modal window; returns once it is closed.
    void openSlide(Bench::SlideElement* slide, bool bFixedSize = false);
    void openSlide(const QString& sName, bool bFixedSize = false);
    void openSlideIndex(int index, bool bFixedSize = false);

    // The status and progress calls do nothing without the widget they act on.
    void setStatusMessage(const QString& message);
    // Cleared after duration seconds.
    void setStatusMessage(const QString& message, int duration);
    void clearStatusMessage();
    void setProgressBarEnabled(bool enabled);
    void setProgressBarProgress(int progress);
    void setProgressBarRange(int minimum, int maximum);

    void showHelp();
    void hideHelp();
    void showHelpSlide(int index);
    void showHelpAnchor(const QString& anchor);

    // "player://goto/<index>", "player://next", "player://previous".
    void handleUrl(const QUrl& link);
    void gotoNextSlide();
    void gotoPreviousSlide();

    // True when the script succeeded or there is nothing to run.
    bool runSlideStartingScript();
    bool runSlideReadyScript();
    bool runSlideEndingScript();
    bool runProjectStartingScript();
    bool runProjectEndingScript();

    // Shows the window modally; returns when it is closed.
    void exec();

protected:
    void elementEvent(const ElementEvent& event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override;

    void initStatusBar(Project::StatusBarMode mode);
    void initNavigationBar();
    void updateSlide();
    void applyStyleSheet();

private slots:
    void onFullScreenClicked();

private:
    bool isNested() const;
    void queueReadyScript();
    QSize slideSize() const;

    SlideElement* _pSlide = nullptr;       // not owned
    QWidget* _pNavigationBar = nullptr;    // the children below are owned by Qt
    QWidget* _pStatusBar = nullptr;        // Classic only
    QProgressBar* _pProgressBar = nullptr; // Classic only
    QLabel* _pStatusLabel = nullptr;       // Classic and Minimal
    QTimer* _pStatusTimer = nullptr;       // clears the message; child of the label
    QLabel* _pSlideLabel = nullptr;        // Classic only
    SlideViewerScene* _pScene = nullptr;
    SlideView* _pView = nullptr;
    bool _scriptEnabled = true;
    SlideHelpDialog* _pHelpDialog = nullptr;
    int _slideWidth = 0;
    int _slideHeight = 0;
    QEventLoop* _pEventLoop = nullptr; // the loop of exec() while it runs
    bool _readyScriptPending = true;
    ElementObserverHandler _observerHandler; // watches the shown slide
};

} // namespace Bench
