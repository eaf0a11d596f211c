// Requests to a slide show window that run later from the event loop. A
// failure there (a slide that is not there any more) would end the program,
// so it is logged with what was asked and the window stays as it was.
#pragma once

#include <QString>

#include <functional>

class QObject;

namespace Bench
{

// Dropped when the window goes before the event loop gets to it.
void postPlayerRequest(QObject* window, const QString& what, std::function<void()> request);

} // namespace Bench
