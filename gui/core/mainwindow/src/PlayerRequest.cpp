/*
 * Queues a request on the window's event loop and turns anything it throws into a warning that
 * carries the caller's description.
 */
#include "PlayerRequest.h"

#include "Util/System/ExceptionText.h"

#include <QDebug>
#include <QMetaObject>
#include <QObject>

#include <exception>
#include <utility>

namespace Bench
{

void postPlayerRequest(QObject* window, const QString& what, std::function<void()> request)
{
    QMetaObject::invokeMethod(
        window,
        [what, request = std::move(request)]()
        {
            // Qt does not support exceptions that leave an event handler, so everything is caught,
            // including types not derived from std::exception.
            try
            {
                request();
            }
            catch (...)
            {
                qWarning().noquote() << "Player request '" + what + "' failed: " +
                                            QString::fromStdString(Util::System::describeException(
                                                std::current_exception()));
            }
        },
        Qt::QueuedConnection);
}

} // namespace Bench
