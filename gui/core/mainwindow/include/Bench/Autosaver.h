// The main window's autosave: at each tick of the window's autosave timer,
// while the project has unsaved modifications, a copy of it in this
// instance's autosave folder, written once per stretch of modification; and
// the offer, at start, of the newest autosave a dead instance left. GUI
// thread only.
#pragma once

#include "Bench/AutosaveStore.h"
#include "Bench/Export.h"

#include <QFileInfo>
#include <QObject>

#include <functional>

class QWidget;

namespace Bench
{

class Project;

class BENCH_CORE_API Autosaver : public QObject
{
    Q_OBJECT

public:
    // The window is the parent of the failure box. ownFile gives the file
    // the project was opened from or saved to (empty when it has none) and
    // what it held then; each autosave notes it.
    Autosaver(const Project& project, QWidget* window,
              const QString& root = AutosaveStore::defaultRoot(),
              std::function<AutosaveStore::Origin()> ownFile = {});

    AutosaveStore& getStore() { return _store; }
    const AutosaveStore& getStore() const { return _store; }
    // A project that becomes modified may be autosaved again.
    void setModified(bool modified);
    bool isAutosaved() const { return _autosaved; }

    // The autosave to offer at start, or a null info.
    QFileInfo findOffer() const { return _store.findNewestOffer(); }
    // The project name an autosave restores: its base name without the "~".
    static QString restoredName(const QFileInfo& autosave);
    // Asks whether to restore the autosave; true for Yes.
    static bool askRestore(const QFileInfo& autosave);

    // Writes the project now when it is modified, whatever was autosaved
    // before and whatever the setting: the program ends without a question.
    // A failure is logged, not shown, since no one may be there to answer;
    // false then.
    bool writeNow();

public slots:
    // Writes the project when it is modified, not yet autosaved and the
    // setting "savefile/autosave" is on; a failure is shown and tried again
    // at the next tick.
    void onTimeout();

private:
    void write(const QString& path) const;

    const Project& _project;
    QWidget* _window; // not owned
    AutosaveStore _store;
    std::function<AutosaveStore::Origin()> _ownFile;
    bool _modified = false;
    bool _autosaved = false;
};

} // namespace Bench
