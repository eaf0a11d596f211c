#include "Larder/Client/NotificationListener.h"

#include <Poco/NotificationCenter.h>

namespace Larder
{
namespace Client
{

NotificationListener::NotificationListener()
    : _notification(*this, &NotificationListener::onNotification),
      _started(*this, &NotificationListener::onStarted),
      _cancelled(*this, &NotificationListener::onCancelled),
      _finished(*this, &NotificationListener::onFinished),
      _progress(*this, &NotificationListener::onProgress),
      _failed(*this, &NotificationListener::onFailed),
      _allDone(*this, &NotificationListener::onAllDone)
{
}

NotificationListener::~NotificationListener() = default;

void NotificationListener::onNotification(const Poco::AutoPtr<Notification>&) {}
void NotificationListener::onStarted(const Poco::AutoPtr<InstallStartedNotification>&) {}
void NotificationListener::onCancelled(const Poco::AutoPtr<InstallCancelledNotification>&) {}
void NotificationListener::onFinished(const Poco::AutoPtr<InstallFinishedNotification>&) {}
void NotificationListener::onProgress(const Poco::AutoPtr<InstallProgressNotification>&) {}
void NotificationListener::onFailed(const Poco::AutoPtr<InstallFailedNotification>&) {}
void NotificationListener::onAllDone(const Poco::AutoPtr<AllInstallsDoneNotification>&) {}

void NotificationListener::addTo(Poco::NotificationCenter& center)
{
    center.addObserver(_notification);
    center.addObserver(_started);
    center.addObserver(_cancelled);
    center.addObserver(_finished);
    center.addObserver(_progress);
    center.addObserver(_failed);
    center.addObserver(_allDone);
}

void NotificationListener::removeFrom(Poco::NotificationCenter& center)
{
    center.removeObserver(_notification);
    center.removeObserver(_started);
    center.removeObserver(_cancelled);
    center.removeObserver(_finished);
    center.removeObserver(_progress);
    center.removeObserver(_failed);
    center.removeObserver(_allDone);
}

} // namespace Client
} // namespace Larder
