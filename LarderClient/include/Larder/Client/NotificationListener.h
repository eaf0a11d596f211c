// Receives the install notifications of a client: override the slots wanted.
// onNotification gets every notification of the family besides its own slot.
#pragma once

#include "Larder/Client/Notifications.h"

#include <Poco/AutoPtr.h>
#include <Poco/NObserver.h>
#include <Poco/NotificationCenter.h>

namespace Larder
{
namespace Client
{

class NotificationListener
{
public:
    NotificationListener();
    virtual ~NotificationListener();
    NotificationListener(const NotificationListener&) = delete;
    NotificationListener& operator=(const NotificationListener&) = delete;

    virtual void onNotification(const Poco::AutoPtr<Notification>& notification);
    virtual void onStarted(const Poco::AutoPtr<InstallStartedNotification>& notification);
    virtual void onCancelled(const Poco::AutoPtr<InstallCancelledNotification>& notification);
    virtual void onFinished(const Poco::AutoPtr<InstallFinishedNotification>& notification);
    virtual void onProgress(const Poco::AutoPtr<InstallProgressNotification>& notification);
    virtual void onFailed(const Poco::AutoPtr<InstallFailedNotification>& notification);
    virtual void onAllDone(const Poco::AutoPtr<AllInstallsDoneNotification>& notification);

    // Registers, or removes, the seven observers.
    void addTo(Poco::NotificationCenter& center);
    void removeFrom(Poco::NotificationCenter& center);

private:
    Poco::NObserver<NotificationListener, Notification> _notification;
    Poco::NObserver<NotificationListener, InstallStartedNotification> _started;
    Poco::NObserver<NotificationListener, InstallCancelledNotification> _cancelled;
    Poco::NObserver<NotificationListener, InstallFinishedNotification> _finished;
    Poco::NObserver<NotificationListener, InstallProgressNotification> _progress;
    Poco::NObserver<NotificationListener, InstallFailedNotification> _failed;
    Poco::NObserver<NotificationListener, AllInstallsDoneNotification> _allDone;
};

} // namespace Client
} // namespace Larder
