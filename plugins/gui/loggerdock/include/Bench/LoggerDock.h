// The "Console" dock: the lines of the engine and script loggers that the
// project routes to its log channels. Messages come from any thread; the
// channel queues them and a 100 ms timer moves them into the list, so the
// list is touched by the GUI thread only. At most 201 lines are kept.
#pragma once

#include "Bench/Private/Channel.h"

#include <Poco/AutoPtr.h>
#include <QDockWidget>
#include <QTimer>

class QListWidget;

namespace Bench
{

class LoggerDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit LoggerDock(QWidget* parent = nullptr);
    // Closes the channel, so that a logger still holding it drops its
    // messages, and detaches it while the project exists. Throws nothing.
    ~LoggerDock() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onTimeout();
    void onClearTriggered();
    void onAutoscrollToggled(bool checked);

private:
    void copySelection() const;

    Poco::AutoPtr<Private::Channel> _channel;
    QTimer _timer;
    QListWidget* _list;
    bool _autoscroll = true;
};

} // namespace Bench
