// What scripts use to drive the slide show window and to ask the user simple
// questions; published to them as "player". One instance at a time. Requests
// that change the window are posted to it and run from the event loop in the
// order made, so a script never re-enters a slide change; openSlide and the
// reads of the current slide are direct. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace Bench
{

class SlideElement;
class SlideViewerDialog;

class BENCH_CORE_API PlayerManager
{
public:
    // Both make the new object the instance.
    explicit PlayerManager(SlideViewerDialog* dialog);
    explicit PlayerManager(QWidget* parent);
    PlayerManager(const PlayerManager&) = default;
    PlayerManager& operator=(const PlayerManager&) = default;
    virtual ~PlayerManager();

    // Poco::NullPointerException when there is none.
    static PlayerManager& instance();

    void setPlayerDialog(SlideViewerDialog* dialog);
    // True when the desktop application's main window exists.
    bool isRunningFromBuilder() const;
    // Runs the pending events once, user input and sockets excluded.
    void refresh();

    // Without a player window every request below raises
    // Poco::NotFoundException "Unexisting player dialog".
    SlideElement* getCurrentSlide() const;
    SlideElement* getParentSlide() const;
    void gotoSlide(SlideElement* slide);
    void gotoSlide(const QString& name);
    void gotoSlideIndex(int index);
    void gotoNextSlide();
    void gotoPreviousSlide();
    void openSlide(SlideElement* slide, bool bFixedSize = false);
    void openSlide(const QString& name, bool bFixedSize = false);
    void openSlideIndex(int index, bool bFixedSize = false);
    void setStatusMessage(const QString& message);
    void setStatusMessage(const QString& message, int duration);
    void clearStatusMessage();
    void setProgressBarEnabled(bool enabled);
    void setProgressBarProgress(int progress);
    void setProgressBarRange(int minimum, int maximum);
    void showHelp();
    void hideHelp();
    void showHelpSlide(int index);
    void showHelpAnchor(const QString& anchor);
    // With false, neither the slide's nor the project's ending script runs.
    void close(bool runScripts = true);
    void runStartingScript();
    void runEndingScript();

    // The dialogs need no player window. Empty texts when cancelled.
    QString showSaveFileDialog(const QString& caption, const QString& directory = QString(),
                               const QString& filter = QString());
    QString showOpenFileDialog(const QString& caption, const QString& directory = QString(),
                               const QString& filter = QString());
    QString showFolderDialog(const QString& caption, const QString& directory = QString());
    // icon: "information", "warning", "critical", "question", empty for none,
    // or the path of an image. buttons: texts separated by ";". Returns the
    // text of the button pressed, empty when none was.
    QString showMessage(const QString& title, const QString& text, const QString& icon = QString(),
                        const QString& buttons = "ok");
    // The arguments after "--" on the process's command line.
    QStringList getCommandLine() const;
    // The same for the given arguments (the program first).
    static QStringList getCommandLine(const QStringList& arguments);

protected:
    // The player window when there is one, else the parent widget.
    QWidget* getParent() const;

private:
    friend class ScopedPlayerDialog;

    SlideViewerDialog& dialog() const;
    // Posts the request to the player window, to run from the event loop.
    void post(const QString& what, std::function<void(SlideViewerDialog&)> request);

    static PlayerManager* _pInstance;
    SlideViewerDialog* _pPlayerDialog; // not owned
    QWidget* _pParent;                 // not owned
};

// Makes a window the instance's player window for its lifetime and puts the
// previous one back after. Poco::NullPointerException without an instance.
class BENCH_CORE_API ScopedPlayerDialog
{
public:
    explicit ScopedPlayerDialog(SlideViewerDialog* dialog);
    ScopedPlayerDialog(const ScopedPlayerDialog&) = delete;
    ScopedPlayerDialog& operator=(const ScopedPlayerDialog&) = delete;
    ~ScopedPlayerDialog();

private:
    PlayerManager* _manager;
    SlideViewerDialog* _previous;
};

} // namespace Bench
