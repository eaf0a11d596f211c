// The bar at the top of the main window over a project that opened
// restricted: what code the project holds, "Trust and run" to run it and
// "Keep disabled" to go on looking at it without running it; the player
// asks the same in a box. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QStringList>
#include <QToolBar>

class QLabel;

namespace Bench
{

class ProjectCode;

class BENCH_CORE_API ProjectTrustBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ProjectTrustBar(QWidget* parent);

    // changed: the files of a trusted project's code that changed since,
    // shown on a line of their own.
    void showFor(const ProjectCode& code, const QStringList& changed = {});
    // The text shown, as textFor gives it.
    QString getText() const;
    // "This project holds 2 scripts and 1 native library: they run with your
    // rights", and ". Changed since you trusted it: <file>, <file>" after it;
    // for a project without code, that its firmware build runs tools on what
    // it names.
    static QString textFor(const ProjectCode& code, const QStringList& changed = {});
    // The same choice in a box (the player asks before anything runs):
    // true for "Trust and run".
    static bool ask(QWidget* parent, const ProjectCode& code, const QStringList& changed = {});

signals:
    void trustRequested();

private:
    QLabel* _label;
};

} // namespace Bench
